// DG::Point and DG::Rect: positions and sizes of the dialog library, in 16-bit pixels of a panel's
// client area (origin at its top left, y down).
#pragma once

#include "GS/Types.hpp"

namespace DG {

struct Point {
    Int16 x = 0;
    Int16 y = 0;

    constexpr Point() = default;
    constexpr Point(Int16 px, Int16 py) : x(px), y(py) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

// A rectangle by its top-left corner and its size (width and height never negative for items made
// by the add-on; the library stores what it is given).
struct Rect {
    Int16 x = 0;
    Int16 y = 0;
    Int16 width = 0;
    Int16 height = 0;

    constexpr Rect() = default;
    constexpr Rect(Int16 left, Int16 top, Int16 w, Int16 h) : x(left), y(top), width(w), height(h) {}
    constexpr Rect(const Point& topLeft, Int16 w, Int16 h) : x(topLeft.x), y(topLeft.y), width(w), height(h) {}

    Int16 GetLeft() const { return x; }
    Int16 GetTop() const { return y; }
    Int16 GetWidth() const { return width; }
    Int16 GetHeight() const { return height; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace DG
