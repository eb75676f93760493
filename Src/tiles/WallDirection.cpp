#include "tiles/WallDirection.hpp"

#include <cmath>

#include "Geometry/Real.hpp"

API_Coord UnitVector2DChecked(double dx, double dy)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written so that a NaN length also gives the zero vector.
    if (!(length > Geometry::Real::eps) || !std::isfinite(length))
        return {0.0, 0.0};
    return {dx / length, dy / length};
}

void WrapAngleTo2Pi(double& angle)
{
    constexpr double twoPi = 6.283185307179586;
    if (angle < -Geometry::SignedAngle::eps)
        angle += twoPi;
}
