// Items: their place in the panel's list and their geometry.
#include "DG/Item.hpp"

#include "DG/Panel.hpp"

namespace DG {

namespace {

// Going through UInt16 makes a sum outside the Int16 range wrap modulo 65536: 32767 + 1 gives
// -32768.
Int16 Wrap(int value) { return static_cast<Int16>(static_cast<UInt16>(value)); }

}  // namespace

ItemBase::ItemBase(Panel& panel, const Rect& rect) : panel_(&panel), id_(0), rect_(rect) { panel.AddItem(*this); }

ItemBase::~ItemBase()
{
    // Null when the panel was destroyed first: ~Panel clears this pointer in its remaining items,
    // so item and panel may go in either order.
    if (panel_ != nullptr)
        panel_->RemoveItem(*this);
}

void ItemBase::Move(Int16 dx, Int16 dy)
{
    rect_.x = Wrap(rect_.x + dx);
    rect_.y = Wrap(rect_.y + dy);
}

void ItemBase::SetPosition(Int16 x, Int16 y)
{
    rect_.x = x;
    rect_.y = y;
}

void ItemBase::SetSize(Int16 width, Int16 height)
{
    rect_.width = width;
    rect_.height = height;
}

}  // namespace DG
