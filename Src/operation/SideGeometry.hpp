// Two plane functions on the host's 2D points and segments, shared by the tiling of one side, the side
// pick and the tile updates. Model units; angles radians, counter-clockwise. Pure: no host call.
#pragma once

#include "ACAPI/Coord.hpp"

// (p.y − a.y)·(b.x − a.x) − (b.y − a.y)·(p.x − a.x): twice the signed area of the triangle a, b, p.
// Positive when p lies left of the directed line a → b, negative when right, zero on it. Not
// normalised: its size grows with |ab| and with p's distance from the line.
double PointSideOfLine(const API_Coord& a, const API_Coord& b, const API_Coord& p);

// Moves segment sideways by d, in place, and returns a copy of the moved segment: both ends move by
// (−d·sin t, d·cos t) with t the segment's direction atan2(end − begin). A positive d moves it to the
// left of its direction, a negative d to the right; its length and direction stay. A segment of zero
// length has t = 0 and moves by (0, d).
API_Sector OffsetSegment(API_Sector& segment, double d);
