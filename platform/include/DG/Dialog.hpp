// DG::Dialog: a panel in a window of its own, with a client area whose size the user may change.
#pragma once

#include "DG/Panel.hpp"
#include "GS/Types.hpp"

namespace DG {

class Dialog : public Panel {
public:
    // Pixels of the client area, the part the items live in.
    Int16 GetClientWidth() const { return clientWidth_; }
    Int16 GetClientHeight() const { return clientHeight_; }

protected:
    Dialog(Int16 clientWidth, Int16 clientHeight) : clientWidth_(clientWidth), clientHeight_(clientHeight) {}

    void SetClientSizeValue(Int16 width, Int16 height)
    {
        clientWidth_ = width;
        clientHeight_ = height;
    }

private:
    friend struct UserActionAccess;

    Int16 clientWidth_;
    Int16 clientHeight_;
};

}  // namespace DG
