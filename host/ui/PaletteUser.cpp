// The user's palette actions, run as add-on code.
#include "ui/PaletteUser.hpp"

#include <exception>

#include "DG/StaticText.hpp"
#include "DG/UserActions.hpp"
#include "GS/Handle.hpp"
#include "core/Host.hpp"

namespace host {

namespace {

// Only Done counts as success. Any other result puts its name into *error, which may be null and
// is left untouched on success.
bool Report(DG::UserActionResult result, std::string* error)
{
    if (result == DG::UserActionResult::Done)
        return true;
    if (error != nullptr)
        *error = DG::UserActionResultName(result);
    return false;
}

// Names the button the way the caller did: a negative index gives the quoted caption, index 2
// gives #2.
std::string ButtonName(const std::string& caption, Int32 index)
{
    return index < 0 ? "\"" + caption + "\"" : "#" + std::to_string(index);
}

}  // namespace

DG::Palette* FindRegisteredPalette(const Host& host)
{
    // A registration whose palette is not alive at the moment is passed over, so the result is the
    // first live one in the shell's order, not simply the first registered.
    for (const auto& [reference, registration] : host.GetShell().Palettes()) {
        (void)reference;
        if (DG::Palette* palette = DG::FindPalette(GS::Guid(registration.guid)))
            return palette;
    }
    return nullptr;
}

std::vector<PaletteButton> PaletteButtons(const DG::Palette& palette)
{
    std::vector<PaletteButton> buttons;
    // Captions attach by position. The items text "Title", button, text "Wall", text "Floor",
    // button give two buttons: the first with captions Wall and Floor, the second with none.
    // "Title" comes before any button and is ignored.
    for (DG::ItemBase* item : palette.GetItems()) {
        if (auto* button = dynamic_cast<DG::ButtonItem*>(item)) {
            // The pointer is borrowed from the palette's items, so the returned list must not be
            // used after the palette or its items are gone.
            buttons.push_back(PaletteButton{button, {}});
        } else if (const auto* text = dynamic_cast<const DG::StaticText*>(item)) {
            if (!buttons.empty() && !text->GetText().IsEmpty())
                buttons.back().captions.push_back(text->GetText().ToUtf8());
        }
    }
    return buttons;
}

bool UserClickPaletteButton(Host& host, DG::Palette& palette, const std::string& caption, Int32 index,
                            std::string* error)
{
    const std::vector<PaletteButton> buttons = PaletteButtons(palette);
    DG::ButtonItem* target = nullptr;
    // An index of 0 or more decides alone and the caption is then ignored; one past the end leaves
    // target null and leads to the error below.
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < buttons.size())
            target = buttons[static_cast<std::size_t>(index)].button;
    } else {
        // When several buttons carry the same caption, the one made first wins. Any of a button's
        // captions will do, and the match is exact.
        for (const PaletteButton& b : buttons) {
            for (const std::string& c : b.captions)
                if (c == caption)
                    target = b.button;
            if (target != nullptr)
                break;
        }
    }
    if (target == nullptr) {
        if (error != nullptr) {
            // Lists what could have been named instead, such as 0 "Wall", 1. Only the first
            // caption of each button is shown, and a button without one appears as its bare index.
            std::string known;
            for (std::size_t i = 0; i < buttons.size(); ++i)
                known += (i == 0 ? "" : ", ") + std::to_string(i) +
                         (buttons[i].captions.empty() ? "" : " \"" + buttons[i].captions.front() + "\"");
            *error = "the palette has no button " + ButtonName(caption, index) + " (its buttons: " +
                     (known.empty() ? "none" : known) + ")";
        }
        return false;
    }
    // The target is settled before add-on code runs. The click may change the palette, so the
    // button list is not read again afterwards.
    const DG::UserActionResult result =
        CallAddOn(host, "palette button", DG::UserActionResult::Done,
                  [&]() { return DG::UserClickButton(*target); });
    return Report(result, error);
}

bool UserResizePalette(Host& host, DG::Palette& palette, Int16 width, Int16 height, std::string* error)
{
    // Width and height are passed on unchecked; a refusal comes back as the action's result, and
    // Report turns it into the error text.
    return Report(CallAddOn(host, "palette resize", DG::UserActionResult::Done,
                            [&]() { return DG::UserResizeClient(palette, width, height); }),
                  error);
}

bool UserClosePalette(Host& host, DG::Palette& palette, std::string* error)
{
    // Success means that the close request went through. Nothing here hides or destroys the
    // palette itself; that is left to what the request sets off.
    return Report(CallAddOn(host, "palette close request", DG::UserActionResult::Done,
                            [&]() { return DG::UserRequestClose(palette); }),
                  error);
}

}  // namespace host
