// The connection angle list of a tiled wall side (the values of kt_angles) and the dependency links
// from the walls joined to it. Host thread only, inside the tile command or an element event.
#pragma once

#include "ACAPI/Coord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"

// Appends the connection angles of wall, seen from the reference segment P → Q (model coordinates),
// to angles, and links every readable connected wall C to wall (LinkDependency(C, wall)). angles is the
// caller's, appended to and never cleared, except that the open-begin value 1.5707963268 goes to its
// front. Per connected wall, with a = AngleBetween(Q − P, C.end − C.begin) in [0, π]:
//   joined at the begin: 0.5·a;           joined at the end: 0.5·a + a;
//   ends on the side:    0.5·(a + 1.5707963268);
//   crossing, stops against: a + 0.7853981634, then a − 0.7853981634.
// Then 1.5707963268 goes to the front when nothing is joined at the begin and no wall ending on the side
// has its begin x exactly at P.x, and to the back when nothing is joined at the end and none has its
// end x exactly at Q.x. A connected wall that cannot be read adds no value and no link but still counts
// as joined. When the wall or its relation cannot be read, nothing changes.
void CollectConnectionAngles(const API_Guid& wall, GS::Array<double>& angles, const API_Sector& reference);
