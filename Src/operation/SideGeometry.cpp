/*
 * Plane arithmetic on raw coordinates, without tolerances; callers apply their own thresholds.
 */
#include "operation/SideGeometry.hpp"

#include <cmath>

double PointSideOfLine(const API_Coord& a, const API_Coord& b, const API_Coord& p)
{
    return (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
}

API_Sector OffsetSegment(API_Sector& segment, double d)
{
    const double t = std::atan2(segment.c2.y - segment.c1.y, segment.c2.x - segment.c1.x);
    // The left unit normal times d: a segment along +y with d = 2 moves by (−2, 0).
    const double dx = -d * std::sin(t);
    const double dy = d * std::cos(t);
    segment.c1.x += dx;
    segment.c1.y += dy;
    segment.c2.x += dx;
    segment.c2.y += dy;
    return segment;
}
