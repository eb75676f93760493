// WallFaceContext: the outlines of one face of one straight wall, computed from the host's 3D models
// of the wall and of the walls connected to it, in a 2D frame lying on that face; and the tile records
// made from them.
//
// A context is short-lived: built for one wall on the caller's stack, asked once for the records of
// one side (BuildTileRecords), then destroyed. It owns all its members and holds no host handle, so
// destruction calls no host operation. Every host call runs on the host's thread, inside the caller's
// callback or undoable command. The computation reports nothing: host failures leave fewer polygons or
// none.
#pragma once

#include <optional>

#include "ACAPI/Coord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"
#include "geometry/KV_Contour.hpp"
#include "geometry/KV_Element3D.hpp"
#include "tiles/ElementWrapper.hpp"
#include "tiles/TileRecord.hpp"

// Sides: face 0 lies at faceOffset0 from the reference line, face 1 at faceOffset1 on the other side.
// Unflipped, face 1 is left of the reference line (looking from begin to end); flipped mirrors this.
//
// Face frame of facePolygons and wallModel after ComputeFacePolygons: the plan is translated so that the
// origin is one end of the reference line at the height of the wall's bottom, then turned about z by
// -directionAngle; x along the reference line, z up. The face lies at y = +offset (normal +y) for a
// flipped wall and at y = -offset (normal -y) for an unflipped one:
//
//   side  flipped  origin  turn             face plane
//   0     yes      begin   -alpha           y = +faceOffset0
//   0     no       end     -alpha           y = -faceOffset0
//   1     yes      end     -(alpha + pi)    y = +faceOffset1
//   1     no       begin   -(alpha + pi)    y = -faceOffset1
//
// For unflipped walls the polygons' x runs from -length to 0; BuildTileRecords negates it, so that in
// every record x runs from 0 at the origin across the wall.
class WallFaceContext : public ElementWrapper {
public:
    API_Coord begin = {0.0, 0.0};  // reference line, plan coordinates, model units
    API_Coord end = {0.0, 0.0};
    // Radians, direction of begin -> end in [-eps, 2 pi); 0 for a zero-length wall. ComputeFacePolygons
    // adds pi for side 1.
    double directionAngle = 0.0;
    double faceOffset0 = 0.0;  // thickness - faceOffset1
    double faceOffset1 = 0.0;  // the record's face distance
    bool flipped = false;
    double length = 0.0;       // |end - begin|
    // Empty until ComputeFacePolygons: each an outer contour then its holes, every contour closed, each
    // vertex (x, 0, z) on a 1e-6 grid.
    GS::Array<KV_ContourPolygon> facePolygons;
    // Absent until ComputeFacePolygons (building a model reads the host); then the wall's model moved
    // into the face frame.
    std::optional<KV_Element3D> wallModel;

    // Reads the wall (type 1) and runs Setup. Throws std::logic_error when the element is not a wall or
    // cannot be read (see ElementWrapper).
    explicit WallFaceContext(const API_Guid& wallGuid);

    // Fills the reference-line fields from element; never fails.
    void Setup();

    // Fills facePolygons with the outlines of the side (0 or 1) and leaves wallModel moved into the
    // face frame. Reads the 3D models of the wall and of its non-parallel connected walls afresh. Call
    // it once per context: for side 1 it turns directionAngle by pi, so a second call would turn it again.
    void ComputeFacePolygons(int side);

    // Runs ComputeFacePolygons(side) and makes one record per face polygon, in their order; an empty
    // list when the face has none. Call it once per context.
    GS::Array<TileRecord> BuildTileRecords(int side);

private:
    double ReadStoryLevel() const;
};

// The guids of the walls in the wall's five connection lists as the host's wall relation gives them:
// lists 1, 2 and 3, then, unless skipLastTwo, lists 4 and 5; items in list order, a guid once per
// occurrence. A failed relation query gives an empty list. The relation is released before returning.
GS::Array<API_Guid> CollectConnectedWallGuids(const WallFaceContext& context, bool skipLastTwo);
