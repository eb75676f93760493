// The user's actions on windows and buttons, checked as the window system would check them.
#include "DG/UserActions.hpp"

#include <algorithm>

#include "DG/ButtonItem.hpp"
#include "DG/ModelessBase.hpp"

namespace DG {

// These forwarders check nothing themselves; the User functions below run their checks before
// calling them.
struct UserActionAccess {
    static void Click(ButtonItem& button) { button.NotifyClicked(); }
    static void Resize(ModelessBase& window, Int16 width, Int16 height)
    {
        // Both differences are taken before the new size is stored, otherwise they would be 0.
        // Going from 300 to 340 wide gives dw = 40. Observers are told last, once the new size is
        // set.
        const Int16 dw = static_cast<Int16>(width - window.GetClientWidth());
        const Int16 dh = static_cast<Int16>(height - window.GetClientHeight());
        window.SetClientSizeValue(width, height);
        window.NotifyResized(dw, dh);
    }
    static bool RequestClose(ModelessBase& window) { return window.NotifyCloseRequested(); }
};

namespace {

// Visibility is tested first, so a hidden window that also processes no events reports
// WindowHidden.
UserActionResult CheckWindow(const ModelessBase& window)
{
    if (!window.IsVisible())
        return UserActionResult::WindowHidden;
    if (!window.IsProcessingEvents())
        return UserActionResult::NotProcessingEvents;
    return UserActionResult::Done;
}

}  // namespace

// There is no default case, so compilers can warn when a new result lacks its text; a value
// outside the enumeration gives "unknown".
const char* UserActionResultName(UserActionResult result)
{
    switch (result) {
    case UserActionResult::Done: return "done";
    case UserActionResult::WindowHidden: return "the window is hidden";
    case UserActionResult::NotProcessingEvents: return "the window does not process events";
    case UserActionResult::ItemHidden: return "the item is hidden";
    case UserActionResult::ItemDisabled: return "the item is disabled";
    case UserActionResult::NotAllowed: return "the window does not allow it";
    case UserActionResult::NoPanel: return "the item has no panel";
    }
    return "unknown";
}

// The first failing check decides the result: panel, then window, then the button's visibility,
// then its enabled state. Observers are told only when all of them pass.
UserActionResult UserClickButton(ButtonItem& button)
{
    Panel* panel = button.GetPanel();
    if (panel == nullptr)
        return UserActionResult::NoPanel;
    // Buttons of modeless windows only need the window checks; a plain panel is always "shown".
    if (const auto* window = dynamic_cast<const ModelessBase*>(panel)) {
        const UserActionResult w = CheckWindow(*window);
        if (w != UserActionResult::Done)
            return w;
    }
    if (!button.IsVisible())
        return UserActionResult::ItemHidden;
    if (!button.IsEnabled())
        return UserActionResult::ItemDisabled;
    UserActionAccess::Click(button);
    return UserActionResult::Done;
}

UserActionResult UserResizeClient(ModelessBase& window, Int16 width, Int16 height)
{
    const UserActionResult w = CheckWindow(window);
    if (w != UserActionResult::Done)
        return w;
    // Raised to the minimum before comparing, so a request below it counts as a request for the
    // minimum. With a width and minimum of 200, asking for 150 becomes 200, which is no change,
    // and passes even if the window cannot grow.
    width = std::max(width, window.GetMinClientWidth());
    height = std::max(height, window.GetMinClientHeight());
    const bool widthChanges = width != window.GetClientWidth();
    const bool heightChanges = height != window.GetClientHeight();
    const GrowType grow = window.GetGrowType();
    // Each dimension that changes needs a grow type allowing it, and one refusal rejects the whole
    // request: an HGrow window of 300 x 200 asked for 400 x 250 keeps both dimensions.
    if ((widthChanges && grow != HGrow && grow != HVGrow) || (heightChanges && grow != VGrow && grow != HVGrow))
        return UserActionResult::NotAllowed;
    // An unchanged size still returns Done, but observers are not told.
    if (widthChanges || heightChanges)
        UserActionAccess::Resize(window, width, height);
    return UserActionResult::Done;
}

UserActionResult UserRequestClose(ModelessBase& window)
{
    const UserActionResult w = CheckWindow(window);
    if (w != UserActionResult::Done)
        return w;
    // Refused before any observer is asked.
    if (window.GetCloseType() == NoClose)
        return UserActionResult::NotAllowed;
    // Accepting hides the window and does not destroy it. Done is also returned when an observer
    // refuses, so it means the request was delivered, not that the window closed.
    if (UserActionAccess::RequestClose(window))
        window.Hide();
    return UserActionResult::Done;
}

}  // namespace DG
