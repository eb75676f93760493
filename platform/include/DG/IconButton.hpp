// DG::IconButton: a button that shows an icon instead of a text.
#pragma once

#include "DG/ButtonItem.hpp"
#include "DG/Icon.hpp"
#include "DG/ItemTypes.hpp"

namespace DG {

// Adds only appearance to ButtonItem, whose observers still report the clicks: form and frame are
// fixed at construction, while the icon can be replaced at any time.
class IconButton : public ButtonItem {
public:
    IconButton(Panel& panel, const Rect& rect, ButtonForm form = BevelButton, ItemFrameType frame = NoItemFrame)
        : ButtonItem(panel, rect), form_(form), frame_(frame)
    {
    }

    const char* GetKindName() const override { return "IconButton"; }

    // Keeps a copy of the module and id, without checking that the module carries such an icon.
    void SetIcon(const Icon& icon) { icon_ = icon; }
    const Icon& GetIcon() const { return icon_; }
    ButtonForm GetButtonForm() const { return form_; }
    ItemFrameType GetFrameType() const { return frame_; }

private:
    ButtonForm form_;
    ItemFrameType frame_;
    // Empty until SetIcon is called, so GetIcon().IsEmpty() is true on a new button.
    Icon icon_;
};

}  // namespace DG
