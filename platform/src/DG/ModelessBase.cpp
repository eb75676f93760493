// Modeless windows: visibility, the first opening and the minimum client size.
#include "DG/ModelessBase.hpp"

#include <algorithm>

namespace DG {

ModelessBase::ModelessBase(Int16 clientWidth, Int16 clientHeight, GrowType grow, CloseType close)
    : Dialog(clientWidth, clientHeight), growType_(grow), closeType_(close)
{
}

void ModelessBase::Show(Int16 position)
{
    // Stored even when the window is already visible, although such a call then changes nothing
    // else.
    positionHint_ = position;
    if (visible_)
        return;
    visible_ = true;
    // PanelOpened is told at the first Show only; showing again after a Hide skips it and just
    // reports the visibility change.
    if (!opened_) {
        opened_ = true;
        NotifyOpened();
    }
    VisibilityChanged();
}

void ModelessBase::Hide()
{
    if (!visible_)
        return;
    visible_ = false;
    VisibilityChanged();
}

void ModelessBase::SetMinClientSize(Int16 width, Int16 height)
{
    // Negative minimums become 0.
    minWidth_ = std::max<Int16>(width, 0);
    minHeight_ = std::max<Int16>(height, 0);
}

}  // namespace DG
