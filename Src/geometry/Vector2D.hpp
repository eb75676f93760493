// Plane geometry on the host's 2D points and segments: the wall side segments, the side pick, arcs split
// into chords and rotated tile polygons. Every function is pure: no state, no allocation, no error report.
// Coordinates are model units; angles are radians, positive counter-clockwise (from +x towards +y).
// Each tolerance is a literal of the function that uses it, not the 3D comparison tolerance.
#pragma once

#include "ACAPI/Coord.hpp"

// The centre of the circular arc from p1 to p2 through the signed central angle a (positive: counter-
// clockwise from p1 to p2), written to center. For |a| < 1e-5 the arc is taken as its chord: center is
// set to (0, 0) and the result is false. Within 1e-4 of a half circle the centre is the chord's midpoint.
bool ArcCenter(const API_Coord& p1, const API_Coord& p2, double a, API_Coord& center);

// The part of the line PQ (onto) that AB (other) projects onto, clipped one-sidedly: the begin foot is
// replaced by P when it is L = |PQ| or more from Q, the end foot by Q when it is L or more from P; a foot
// that passes the other end of PQ is kept.
API_Sector ClipProjectionOntoSegment(const API_Sector& onto, const API_Sector& other);

double Dot2D(const API_Coord& a, const API_Coord& b);

// The unsigned distance of (px, py) from the infinite line through (x1, y1) and (x2, y2). When the two
// line points are equal there is no line; the result is then the distance from that point.
double DistanceFromLine(double x1, double y1, double x2, double y2, double px, double py);

double Distance2D(const API_Coord& a, const API_Coord& b);

// The foot of the perpendicular from r on the infinite line PQ. A line within 1e-4 of vertical gives
// (P.x, r.y); otherwise a line within 1e-4 of horizontal gives (r.x, Q.y).
API_Coord FootOfPerpendicular(const API_Coord& r, const API_Sector& line);

// r rotated about center by the angle a.
API_Coord RotateAround(const API_Coord& r, const API_Coord& center, double a);
API_Coord RotateAroundOrigin(const API_Coord& r, double a);

// The vector from a to b.
API_Coord VectorBetween(const API_Coord& a, const API_Coord& b);

// The segment run the other way: (end, begin).
API_Sector ReverseSegment(const API_Sector& s);

// The unsigned angle between two vectors, in [0, pi]. The cosine is cut toward zero to six decimals
// before acos, so every angle below acos(0.999999) ~ 0.0014142 (other than an exact 0) reads as that
// value, and likewise near pi. A vector shorter than 1e-5, or a cosine that is not a finite number,
// gives 0.
double AngleBetween(const API_Coord& a, const API_Coord& b);

double Length2D(const API_Coord& v);

double Cross2D(const API_Coord& a, const API_Coord& b);

// True when either vector is zero (within 1e-12) or the sine of the angle between them is at most 1e-5,
// whichever way the two point.
bool AreParallel(const API_Coord& a, const API_Coord& b);

// v scaled to length 1; (1, 0) when its length is not greater than 1e-12 or is not finite.
API_Coord UnitVector2D(const API_Coord& v);
