// The plan geometry of one wall: its reference line (straight or an arc), the lateral offsets of its
// two faces at the bottom and at the top, and its validation. Lateral offsets w are measured to the
// left of the reference line looking from begin to end; a point of a straight wall is
// begin + s·u + w·n with u the unit direction and n = (-u.y, u.x).
#pragma once

#include <string>

#include "model/Elements.hpp"

namespace host {

struct WallOffsets {
    double leftBottom = 0.0;   // the face on the left (w max) at the wall's bottom
    double rightBottom = 0.0;  // the face on the right (w min) at the bottom
    double leftTop = 0.0;      // the same faces at the top; differ from the bottom for slanted faces
    double rightTop = 0.0;
};

// Unflipped: face 1 at +faceDistance (left), face 0 at -(thickness - faceDistance) (right);
// flipped: face 0 at +(thickness - faceDistance), face 1 at -faceDistance. A face that is not at a
// right angle to the base moves inwards by height·cot(angle) at the top.
WallOffsets WallFaceOffsets(const Wall& wall);

// Lateral offset of face 1 and face 0 at the bottom.
double Face1Offset(const Wall& wall);
double Face0Offset(const Wall& wall);

bool IsCurved(const Wall& wall);

// The reference line's frame of a straight wall.
struct WallFrame {
    Vec2 begin;
    Vec2 u;          // unit direction begin -> end
    Vec2 n;          // left normal
    double length = 0.0;
    Vec2 At(double s, double w) const { return begin + s * u + w * n; }
};
WallFrame StraightFrame(const Wall& wall);

// The reference arc of a curved wall: centre, radius and the angle of its begin point; a point at
// arc parameter t in [0, 1] and lateral offset w lies at radius radius - side·w, side = +1 for a
// counter-clockwise arc (its centre on the left), -1 for a clockwise one.
struct WallArc {
    Vec2 centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;     // the wall's arc angle
    double side = 1.0;
    Vec2 At(double t, double w) const;
    // Direction of travel (begin to end) at parameter t.
    Vec2 Tangent(double t) const;
    double Length() const;
};
WallArc CurvedFrame(const Wall& wall);

// Length of the reference line (the arc's length for a curved wall).
double ReferenceLength(const Wall& wall);

// Direction of travel at the begin (end = false) or the end (end = true) of the reference line.
Vec2 DirectionAt(const Wall& wall, bool atEnd);

// Empty when the wall is valid, otherwise what is wrong: zero length, thickness or height out of
// range, face distance outside [0, thickness], slant angles outside (0, pi) or leaving no top,
// arc angle not below 2 pi or a face radius that is not positive.
std::string ValidateWall(const Wall& wall);

}  // namespace host
