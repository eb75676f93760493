// KV_PolygonClipper: union and difference of sets of polygons with holes that lie in a wall's face plane.
// Only a vertex's x and z are read (the face plane is parallel to the wall frame's x-z plane); results lie
// in the plane y = 0. The set operations themselves are done by the Clipper library on integer
// coordinates; this class owns the conversion to and from them, the ring orientation that makes holes
// subtract, and which parts of the library's result are read back. The library stays behind the .cpp:
// nothing else in the add-on includes it.
#pragma once

#include <vector>

#include "GS/Array.hpp"
#include "GS/Types.hpp"
#include "geometry/KV_Contour.hpp"

// Polygon library units per model unit. A model coordinate becomes trunc(value · ClipperScale), so results
// come back as multiples of 1 / ClipperScale model units.
constexpr Int64 ClipperScale = 1000000;

class KV_PolygonClipper {
public:
    // A point in the library's integer plane: X from a vertex's x, Y from its z, in library units. The
    // same layout as the library's own point; held here so that the header does not need the library.
    struct IntPoint {
        Int64 X;
        Int64 Y;

        bool operator==(const IntPoint& other) const { return X == other.X && Y == other.Y; }
        bool operator!=(const IntPoint& other) const { return !(*this == other); }
    };
    // An open list of corners: the closing repeat of a model ring is not part of it.
    using Path = std::vector<IntPoint>;
    // An outer path followed by its hole paths.
    using Paths = std::vector<Path>;

    // Copies the subject polygons; they stay unchanged for the object's life. No clip polygons yet.
    explicit KV_PolygonClipper(const GS::Array<KV_ContourPolygon>& subject);

    // The clip polygons of the next Difference or Union (a copy); that operation empties them again.
    void SetClipPolygons(const GS::Array<KV_ContourPolygon>& polygons);

    // True when the closed ring runs clockwise with x to the right and z up, in library units. A ring of
    // zero area, or of fewer than two vertices, is not clockwise.
    static bool IsClockwise(const KV_Contour& ring);

    // The closed ring as a library path without its closing repeat: clockwise for an outer ring,
    // counter-clockwise for a hole, so that a hole cancels the area around it under the non-zero rule.
    // A ring of fewer than two vertices gives an empty path.
    static Path ToPath(const KV_Contour& ring, bool isHole);

    // Ring 0 as the outer path, every further ring as a hole path, in order.
    static Paths ToPaths(const KV_ContourPolygon& polygon);

    // The area of all subject polygons minus the area of all clip polygons, each set under the non-zero
    // rule. Each result polygon is an outline of the library's result with its direct holes; islands
    // inside those holes are left out. Every ring is closed (its first vertex repeated at the end), keeps
    // the library's start point and orientation and has y = 0. Empties the clip polygons.
    GS::Array<KV_ContourPolygon> Difference();

    // The area covered by any subject or clip polygon, read back as in Difference. With no clip polygons
    // this normalises the subject: overlapping polygons come back as one outline. Empties the clip
    // polygons.
    GS::Array<KV_ContourPolygon> Union();

private:
    GS::Array<KV_ContourPolygon> subject;
    GS::Array<KV_ContourPolygon> clip;
};
