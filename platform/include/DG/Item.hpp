// DG::ItemBase: a control on a panel. It keeps the state the user sees (position, size, visible,
// enabled) so that the host can drive it and tests can read it. The panel numbers its items from 1
// in the order they were made. An item belongs to the code that made it and must be destroyed
// before its panel; a panel that goes first leaves its items detached (GetPanel() null).
#pragma once

#include "DG/Rect.hpp"
#include "GS/Types.hpp"

namespace DG {

class Panel;

class ItemBase {
public:
    virtual ~ItemBase();
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;

    // 1-based within the panel; 0 when the item is detached.
    Int16 GetId() const { return id_; }
    Panel* GetPanel() const { return panel_; }
    // What kind of control it is ("IconButton", "LeftText", ...), for the host's records.
    virtual const char* GetKindName() const = 0;

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    void SetVisibility(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    void SetStatus(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // Moves by (dx, dy); the sums wrap as 16-bit values do.
    void Move(Int16 dx, Int16 dy);
    void SetPosition(Int16 x, Int16 y);
    void SetPosition(const Point& p) { SetPosition(p.x, p.y); }
    void SetSize(Int16 width, Int16 height);
    void SetWidth(Int16 width) { rect_.width = width; }
    void SetHeight(Int16 height) { rect_.height = height; }
    void SetRect(const Rect& rect) { rect_ = rect; }

    Rect GetRect() const { return rect_; }
    Point GetPosition() const { return Point(rect_.x, rect_.y); }
    Int16 GetX() const { return rect_.x; }
    Int16 GetY() const { return rect_.y; }
    Int16 GetWidth() const { return rect_.width; }
    Int16 GetHeight() const { return rect_.height; }

protected:
    // Adds the item to panel, visible and enabled.
    ItemBase(Panel& panel, const Rect& rect);

private:
    friend class Panel;

    Panel* panel_;
    Int16 id_;
    Rect rect_;
    bool visible_ = true;
    bool enabled_ = true;
};

}  // namespace DG
