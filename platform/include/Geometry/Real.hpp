// The host geometry library's numeric tolerances and its arc tangent.
#pragma once

namespace Geometry {

namespace Real {
// Below this magnitude a real number counts as zero.
constexpr double eps = 1e-10;
}  // namespace Real

namespace SignedAngle {
// Angles within this of zero count as zero.
constexpr double eps = 1e-8;
}  // namespace SignedAngle

// The angle of the vector (x, y) in (−π, π], arguments y then x; 0 for the zero vector.
double ArcTan(double y, double x);

}  // namespace Geometry
