// Plain 2D and 3D vectors of the host's model, in metres (model units), with the few operations
// that the model's geometry needs. Plan coordinates are (x, y); z is up.
#pragma once

#include <cmath>

namespace host {

// Both vector types start at zero and are small enough to pass by value, as the operators below
// do.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
// Compares exactly, without a tolerance: two points computed by different routes may differ in
// their last bits and count as unequal.
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b points to the left of a, negative to the right, zero when they are parallel. For
// unit vectors it is the sine of the angle from a to b: a = (1, 0), b = (0, 1) gives 1.
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Length(Vec2 a) { return std::hypot(a.x, a.y); }
inline double Distance(Vec2 a, Vec2 b) { return Length(b - a); }
// The left normal: a turned by +90 degrees.
inline Vec2 LeftNormal(Vec2 a) { return {-a.y, a.x}; }
// A zero vector comes back as zero instead of being divided by 0, so callers cannot count on a
// unit result.
inline Vec2 Normalized(Vec2 a)
{
    const double l = Length(a);
    return l > 0.0 ? Vec2{a.x / l, a.y / l} : Vec2{};
}
// The angle is in radians and turns counter-clockwise: (1, 0) by pi/2 gives (0, 1) up to rounding.
inline Vec2 Rotated(Vec2 a, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalized(Vec3 a)
{
    const double l = Length(a);
    return l > 0.0 ? Vec3{a.x / l, a.y / l, a.z / l} : Vec3{};
}
inline Vec3 Lift(Vec2 p, double z) { return {p.x, p.y, z}; }

}  // namespace host
