// DG::ModelessBase: a dialog that stays open beside the host's windows. It is hidden when made; the
// first Show opens it (its panel observers hear PanelOpened once). It receives the user's actions
// (DG/UserActions.hpp) only after BeginEventProcessing.
#pragma once

#include "DG/Dialog.hpp"
#include "DG/WindowTypes.hpp"
#include "GS/Types.hpp"

namespace DG {

class ModelessBase : public Dialog {
public:
    ~ModelessBase() override = default;

    // Shows the window; position is a place hint (DefaultPosition: where the library last had it).
    // Showing a visible window only records the hint.
    void Show(Int16 position = DefaultPosition);
    void Hide();
    bool IsVisible() const { return visible_; }
    // Whether it was ever shown.
    bool WasOpened() const { return opened_; }
    Int16 GetLastPositionHint() const { return positionHint_; }

    void BeginEventProcessing() { processingEvents_ = true; }
    void EndEventProcessing() { processingEvents_ = false; }
    bool IsProcessingEvents() const { return processingEvents_; }

    // The smallest client area the user may drag the window to; a larger current size is kept.
    void SetMinClientSize(Int16 width, Int16 height);
    Int16 GetMinClientWidth() const { return minWidth_; }
    Int16 GetMinClientHeight() const { return minHeight_; }

    GrowType GetGrowType() const { return growType_; }
    CloseType GetCloseType() const { return closeType_; }

protected:
    ModelessBase(Int16 clientWidth, Int16 clientHeight, GrowType grow, CloseType close);

    // Called after the visibility changed (for the library's window kinds to tell the host).
    virtual void VisibilityChanged() {}

private:
    friend struct UserActionAccess;

    GrowType growType_;
    CloseType closeType_;
    bool visible_ = false;
    bool opened_ = false;
    bool processingEvents_ = false;
    Int16 positionHint_ = DefaultPosition;
    Int16 minWidth_ = 0;
    Int16 minHeight_ = 0;
};

}  // namespace DG
