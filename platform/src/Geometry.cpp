// Plane equations and the arc tangent of the host geometry library.
#include <cmath>

#include "Geometry/PlaneEq.hpp"
#include "Geometry/Real.hpp"

// Builds planes in the form a*x + b*y + c*z + d = 0 and compares them regardless of scale and
// direction. ArePlanesEqual brings both equations to unit normals through Unit, then lets Within
// compare the four coefficients. ArcTan stands apart and wraps std::atan2.
PlaneEq::PlaneEq(const Geometry::Vector3& n, const Geometry::Vector3& p)
    : a(n.x), b(n.y), c(n.z), d(-(n.x * p.x + n.y * p.y + n.z * p.z))
{
}

namespace Geometry {

namespace {
// False for a zero or non-finite normal, which has no direction; out is then left unwritten.
bool Unit(const PlaneEq& p, double out[4])
{
    const double len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    out[0] = p.a / len;
    out[1] = p.b / len;
    out[2] = p.c / len;
    out[3] = p.d / len;
    return true;
}

// The negated test also rejects NaN, since every comparison with NaN is false.
bool Within(const double u[4], const double v[4], double sign, double eps)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(u[i] - sign * v[i]) <= eps))
            return false;
    return true;
}
}  // namespace

bool ArePlanesEqual(const PlaneEq& p1, const PlaneEq& p2, double eps)
{
    double u[4];
    double v[4];
    if (!Unit(p1, u) || !Unit(p2, v))
        return false;
    // The second try accepts opposite normals: (0,0,2,-4) and (0,0,-1,2) become (0,0,1,-2) and
    // (0,0,-1,2), the same plane z = 2.
    return Within(u, v, 1.0, eps) || Within(u, v, -1.0, eps);
}

double ArcTan(double y, double x)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2(y, x);
}

}  // namespace Geometry
