// PlaneEq: the host geometry library's plane equation a·x + b·y + c·z + d = 0, and the test whether
// two equations describe the same plane.
#pragma once

#include "Geometry/Vector3.hpp"

class PlaneEq {
public:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;

    // The all-zero equation, which equals no real plane.
    PlaneEq() = default;
    PlaneEq(double a_, double b_, double c_, double d_) : a(a_), b(b_), c(c_), d(d_) {}
    // The plane with the given normal (any non-zero length) through the given point.
    PlaneEq(const Geometry::Vector3& normal, const Geometry::Vector3& point);
};

namespace Geometry {

// True when both equations, each scaled to a unit normal, describe the same plane within eps:
// the unit normals agree component-wise within eps (or agree after negating one equation) and so do
// the scaled constants. An equation whose normal has zero length equals no plane, not even itself.
bool ArePlanesEqual(const PlaneEq& p1, const PlaneEq& p2, double eps);

}  // namespace Geometry
