// A plan polygon with holes and arcs in the host's own form, as slabs and wall outlines carry it:
// coordinates counted from 1 (entry 0 unused), contour ends (entry 0 is 0, entry k the number of the
// last coordinate of contour k, which repeats the contour's first coordinate), and arcs on edges.
#pragma once

#include <string>
#include <vector>

#include "GS/Types.hpp"
#include "model/Vec.hpp"

namespace host {

// An arc on the edge from coordinate `begIndex` to coordinate `endIndex` (= begIndex + 1, both in the
// same contour): `arcAngle` is the signed central angle in radians, positive counter-clockwise from the
// begin point to the end point; 0 would be a straight edge and is never stored.
struct PolygonArc {
    Int32 begIndex = 0;
    Int32 endIndex = 0;
    double arcAngle = 0.0;
};

struct HostPolygon {
    std::vector<Vec2> coords;        // coords[0] unused (0, 0); coords[1..] the points, contour after contour
    std::vector<Int32> contourEnds;  // contourEnds[0] == 0; contourEnds[k]: last coordinate of contour k
    std::vector<PolygonArc> arcs;    // at most one per edge, in ascending begIndex order

    Int32 ContourCount() const { return contourEnds.empty() ? 0 : static_cast<Int32>(contourEnds.size()) - 1; }
    Int32 CoordCount() const { return coords.empty() ? 0 : static_cast<Int32>(coords.size()) - 1; }
    bool Empty() const { return ContourCount() == 0; }
};

// One contour as its caller describes it: the distinct points in order (no closing repeat), and arcs
// given as (index of the edge's begin point in `points`, signed arc angle).
struct ContourInput {
    std::vector<Vec2> points;
    std::vector<std::pair<Int32, double>> arcs;
};

// Builds the host form from contours; the first contour is the outer one, the others its holes.
// Arcs of |angle| < 1e-5 are dropped (they are straight). Direction of the contours is kept as given.
HostPolygon MakeHostPolygon(const std::vector<ContourInput>& contours);

// Checks the structure and the plane geometry: at least one contour; every contour closed by
// repeating its first coordinate, with at least three distinct points and a non-zero area; arcs on
// edges inside one contour with |angle| < 2 pi, at most one per edge; every hole inside the outer
// contour. Returns an empty string when valid, otherwise what is wrong.
std::string ValidateHostPolygon(const HostPolygon& polygon);

// Chords per full circle when arcs are faceted.
constexpr int kArcSegmentsPerCircle = 64;

// Centre of the arc from p1 to p2 of signed central angle `angle` (positive: counter-clockwise).
Vec2 ArcCentre(Vec2 p1, Vec2 p2, double angle);

// Number of chords for an arc of the given angle: ceil(|angle| / 2 pi * 64), at least 1.
int ArcChordCount(double angle);

// The contours with their arcs split into chords: one ring per contour, without the closing repeat,
// in the contours' own direction. Ring 0 is the outer contour.
std::vector<std::vector<Vec2>> FacetHostPolygon(const HostPolygon& polygon);

// Signed area of a ring (no closing repeat needed): positive counter-clockwise.
double SignedArea(const std::vector<Vec2>& ring);

}  // namespace host
