// The steps that bring existing tiles back in line with their wall or slab, shared by the update in
// place (UpdateTilesInPlace) and the rebuild (RetileElement): link reading, the records a pass reads
// of its source once, one tile's change, and the wall-tile and slab-tile steps. What the two passes do
// differently (which face polygon a tile receives, surplus and missing tiles, the wall checks) is
// each pass's own and is handed in as an OutlineChoice.
//
// Host thread only, inside an element notification. Host records are zero-filled before each request;
// every handle the host hands over is owned by one of the classes below and released by it, also when
// a pass stops early or an exception passes through.
#pragma once

#include <functional>

#include "ACAPI/Coord.hpp"
#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/WallRelation.hpp"
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "operation/TileObjects.hpp"
#include "tiles/TilePolygon.hpp"

// ---- Links ------------------------------------------------------------------------------------------

// Whether one of element's own links carries TileSideA, TileSideB or TileSlab: the element carries
// tiles. Asks the flags in link order and stops at the first such one.
bool CarriesTiles(const API_Guid& element);

// ---- Host records owned for one request -------------------------------------------------------------

// An element's extra data as the host hands it over, released with HostDisposeElementExtraData by
// Release() or at the latest when the object goes.
class OwnedExtraData {
public:
    OwnedExtraData() = default;
    // Asks the parts of guid's extra data that mask names (into a zero-filled record). The answer is
    // not examined: a failed request leaves null handles, and the record is released all the same.
    OwnedExtraData(const API_Guid& guid, UInt32 mask) { Ask(guid, mask); }
    ~OwnedExtraData() { Release(); }
    OwnedExtraData(const OwnedExtraData&) = delete;
    OwnedExtraData& operator=(const OwnedExtraData&) = delete;

    // Releases what the object holds, then asks as the constructor does.
    void Ask(const API_Guid& guid, UInt32 mask);
    API_ElementExtraData& Get() { return data_; }
    const API_ElementExtraData& Get() const { return data_; }
    // Releases the record once; later calls do nothing.
    void Release();

private:
    API_ElementExtraData data_ = {};
    bool held_ = false;
};

// A wall's relation with the walls around it (related type {wall, variation 0, null guid}, mask 0),
// released with HostDisposeWallRelation by Release() or when the object goes. A failed request
// leaves every handle null and every count 0.
class OwnedWallRelation {
public:
    explicit OwnedWallRelation(const API_Guid& wall);
    ~OwnedWallRelation() { Release(); }
    OwnedWallRelation(const OwnedWallRelation&) = delete;
    OwnedWallRelation& operator=(const OwnedWallRelation&) = delete;

    const API_WallRelationRecord& Get() const { return relation_; }
    void Release();

private:
    API_WallRelationRecord relation_ = {};
    bool held_ = false;
};

// The guids of connection list `list` (API_WallConnectionList) of a relation, item 0 first: none
// when its handle is null or its count below 1; never more than the handle holds, whatever count the
// record claims.
GS::Array<API_Guid> ConnectionListItems(const API_WallRelationRecord& relation, int list);

// ---- Wall tile geometry -----------------------------------------------------------------------------

// Whether a tile's kt_bSameDirection is set: the last entry of that name in params decides; its value
// rounded to the nearest integer (halves away from zero) counts as set when not 0, and a NaN counts as
// set. A list without the entry (or no list) gives false.
bool ReadSameDirection(GSHandle params);

// Where a wall tile lies, worked out from the wall and the tile's face flag (same):
// - faceSide: 0 when same, 1 otherwise (sides as in WallFaceContext);
// - forward: whether the tile's side ran in the wall's direction when it was placed, (flipped == same);
// - line: the reference line begin B → end E moved sideways onto that face with OffsetSegment, by +d
//   when forward and −d otherwise (d: thickness − face distance for side 0, face distance for side 1);
// - angle, position: atan2(E′ − B′) and B′ when forward, atan2(B′ − E′) and E′ otherwise (radians,
//   plan coordinates);
// - wallLength: |B′E′|, the reference line's length.
struct WallTileFrame {
    int faceSide = 0;
    bool forward = false;
    API_Sector line = {};
    double angle = 0.0;
    API_Coord position = {0.0, 0.0};
    double wallLength = 0.0;
};
WallTileFrame ComputeWallTileFrame(const API_WallType& wall, bool same);

// The tile polygons of one face of the wall (0 or 1), from a fresh WallFaceContext: one per face
// polygon, in the face computation's order; none when the wall cannot be read as a wall.
GS::Array<TilePolygon> ComputeSideTilePolygons(const API_Guid& wall, int faceSide);

// The wall measures of a wall tile: kt_wall_length, kt_wall_height, kt_refside (0.0),
// kt_bSameDirection (1.0 when same, else 0.0) and, when angles is not empty, kt_angles.
void WriteWallTileParameters(GSHandle params, double wallLength, double wallHeight, bool same,
                             const GS::Array<double>& angles);

// ---- One pass ---------------------------------------------------------------------------------------

// What a pass reads of its source once and shares among all its tiles: the record, the record before
// the change being notified, the source's polygon (its extra data with mask 0xC0001, released once when
// the pass ends) and the connection angles that the pass's wall tiles accumulate.
class TileRefreshSource {
public:
    // Reads the source's record (zero-filled, guid set). False when it cannot be read.
    bool Read(const API_Guid& source);
    // Fills the earlier-state record (HostGetElementBeforeChange for the notified element; left zero
    // when the host has none) and reads the source's polygon.
    void ReadEarlierStateAndPolygon();
    // Releases the source's polygon now (it is released when the object goes otherwise).
    void ReleasePolygon() { polygon_.Release(); }

    const API_Guid& Guid() const { return record_.header.guid; }
    const API_ElementRecord& Record() const { return record_; }
    bool IsWall() const { return record_.header.type == API_WallID; }
    bool IsSlab() const { return record_.header.type == API_SlabID; }
    Int16 Story() const { return record_.header.floorInd; }

    // How far the slab's top rose since the earlier state: (level + topOffset) now minus the same
    // before. Without an earlier state the earlier top counts as 0. An earlier state of another
    // element than the source (the notified element is not the source) says nothing about the source,
    // which then counts as not moved.
    double SlabRise() const;
    const API_ElementExtraData& Polygon() const { return polygon_.Get(); }

    // The connection angles of the pass, appended to by every wall tile whose geometry is recomputed;
    // never emptied between tiles.
    GS::Array<double>& Angles() { return angles_; }

private:
    API_ElementRecord record_ = {};
    API_ElementRecord earlier_ = {};
    OwnedExtraData polygon_;
    GS::Array<double> angles_;
};

// One tile's change: its record, the mask record of the fields to change and its parameter list.
class TileChange {
public:
    // Reads the tile's record (zero-filled, guid set). False when it cannot be read or is not an object.
    bool Read(const API_Guid& tile);
    // Reads the tile's parameter list (extra data, mask 4) and sets and marks its story index.
    void Begin(Int16 story);
    // HostChangeElement(record, mask, parameter list, extra-data mask 4, with delete); the answer is not
    // examined. Then the parameter list is released.
    void Commit();

    API_ElementRecord record = {};
    API_ElementRecord mask = {};
    GSHandle Params() const { return params_.Get().params; }
    API_ElementExtraData& Extra() { return params_.Get(); }

private:
    OwnedExtraData params_;
};

// Which face polygon a wall tile receives: given the polygons of its side (computed afresh for this
// tile), the index of the one to write into its kt_coords, or -1 to keep its outline. Called once per
// tile whose geometry is recomputed, after the tile's kt_ values are written.
using OutlineChoice = std::function<Int32(const GS::Array<TilePolygon>& facePolygons)>;

// The wall steps for one tile of a wall source. The position is marked whatever happens. When the
// wall's outline (its relation) is a four-corner ring: the wall side segments are stored, the tile's
// side is read from its kt_bSameDirection, its angle and position are set on that face's line (angle
// marked), the side's face polygons are computed, CollectConnectionAngles appends to the pass's angles
// (and links the connected walls to the source), the kt_ values are written and choose picks the
// outline. Otherwise the tile keeps its position, angle, parameters and outline. Always: the level is
// set to the wall's base offset and marked. Returns whether the geometry was recomputed.
bool RefreshWallTile(TileRefreshSource& source, TileChange& tile, const OutlineChoice& choose);

// The slab steps for one tile of a slab source, when the source's polygon was read: the tile's
// position becomes the polygon's first coordinate, its level rises by SlabRise(), its angle is the
// direction of the polygon's first edge and its kt_coords the polygon turned so that edge runs along
// +x (all three marked). Without a polygon the tile keeps everything but its story.
void RefreshSlabTile(const TileRefreshSource& source, TileChange& tile);
