// The two small steps of a wall's direction angle: the unit vector of its reference line and the wrap
// of the arc tangent's (-pi, pi] into [0, 2 pi). Pure functions on doubles; angles in radians.
#pragma once

#include "ACAPI/Coord.hpp"

// The unit vector of (dx, dy), or (0, 0) when its length is zero within the host geometry library's
// real-number tolerance (Geometry::Real::eps) or is not a finite number.
API_Coord UnitVector2DChecked(double dx, double dy);

// Adds 2 pi to angle when it lies below minus the host's signed-angle tolerance
// (Geometry::SignedAngle::eps); an arc tangent's result then lies in [-eps, 2 pi).
void WrapAngleTo2Pi(double& angle);
