// What the user does to the dialog library's windows: the host application calls these when its
// user (the scripted user, a scenario step, a test) clicks a button, drags a window's size or
// presses its close box. Each runs the observers of the panel or the item (add-on code) before it
// returns. Host thread only.
#pragma once

#include "GS/Types.hpp"

namespace DG {

class ButtonItem;
class ModelessBase;

enum class UserActionResult {
    Done,
    WindowHidden,         // the window is not shown
    NotProcessingEvents,  // the window has not begun event processing
    ItemHidden,
    ItemDisabled,
    NotAllowed,           // the window's grow or close type does not allow it
    NoPanel,              // the item's panel is gone
};

const char* UserActionResultName(UserActionResult result);

// Presses the button: its observers hear ButtonClicked. Only a visible, enabled button on a shown
// window that processes events can be pressed.
UserActionResult UserClickButton(ButtonItem& button);

// Drags the window's client area to width x height, each raised to the minimum client size. A
// size the grow type does not allow to change is refused; an unchanged size sends nothing;
// otherwise the panel's observers hear PanelResized.
UserActionResult UserResizeClient(ModelessBase& window, Int16 width, Int16 height);

// Presses the close box: the panel's observers hear PanelCloseRequested; the window is hidden when
// the request stays accepted. The observers must not destroy the window.
UserActionResult UserRequestClose(ModelessBase& window);

}  // namespace DG
