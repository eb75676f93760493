/*
 * Brings existing tile objects back in line with a wall or slab that has changed.
 * TileRefreshSource holds what is read from the source, and TileChange carries one tile through
 * its steps: Read fetches the record, Begin loads the parameter list and empties the mask,
 * RefreshWallTile or RefreshSlabTile edits both, and Commit sends them to the host. The steps need
 * that order, because Begin asks by the guid in the record and clears the marks that the refresh
 * sets. Host memory for extra data and wall relations sits in owner objects that give it back
 * once.
 */
#include "operation/TileRefresh.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ElementMask.hpp"
#include "Ornavo/HostOperations.hpp"
#include "geometry/Vector2D.hpp"
#include "operation/ConnectionAngles.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/SideGeometry.hpp"
#include "operation/TileLinkFlag.hpp"
#include "operation/TileObjects.hpp"
#include "operation/TileParameters.hpp"
#include "tiles/WallFaceContext.hpp"

namespace {

// The parts of a source's extra data that carry its polygon: coordinates, contour ends and arcs, with
// the vertex and contour ids.
constexpr UInt32 SourcePolygonMask = 0xC0001;

// Slab outlines become tiles with this many chords per full circle of an arc.
constexpr UInt16 SlabSegmentsPerCircle = 64;

// Whole-name match, terminator included, within the entry's fixed capacity.
bool HasName(const API_AddParType& entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    return length < static_cast<std::size_t>(API_AddParNameCapacity) && std::memcmp(entry.name, name, length + 1) == 0;
}

// Whether extra holds a polygon whose first coordinate can be read: at least one contour end besides
// entry 0 and coordinate 1.
bool HasPolygon(const API_ElementExtraData& extra)
{
    return BMHandleCount<Int32>(extra.contourEnds) >= 2 && BMHandleCount<API_Coord>(extra.coords) >= 2;
}

}  // namespace

// ---- Links ------------------------------------------------------------------------------------------

bool CarriesTiles(const API_Guid& element)
{
    // Narrower than HasElementLinks: an element whose links all have the flag Dependency gives
    // false here.
    for (const API_Guid& linked : GetElementLinks(element))
        if (IsTileCarrierFlag(GetElementLinkFlag(element, linked)))
            return true;
    return false;
}

// ---- Owned records ----------------------------------------------------------------------------------

void OwnedExtraData::Ask(const API_Guid& guid, UInt32 mask)
{
    // Lets go of an earlier answer first, as the new one would overwrite its handles. held_ is set
    // before the request, so Release also disposes of what a failed request left.
    Release();
    held_ = true;
    HostGetElementExtraData(guid, &data_, mask);
}

void OwnedExtraData::Release()
{
    if (!held_)
        return;
    // With held_ cleared a second call does nothing, and the emptied record keeps no handle to
    // released memory.
    held_ = false;
    HostDisposeElementExtraData(&data_);
    data_ = {};
}

OwnedWallRelation::OwnedWallRelation(const API_Guid& wall) : held_(true)
{
    const API_ElemTypeRecord walls = {API_WallID, API_PlainVariation, APINULLGuid};
    HostGetWallRelation(wall, walls, &relation_, 0);
}

void OwnedWallRelation::Release()
{
    if (!held_)
        return;
    held_ = false;
    HostDisposeWallRelation(&relation_);
    relation_ = {};
}

GS::Array<API_Guid> ConnectionListItems(const API_WallRelationRecord& relation, int list)
{
    GS::Array<API_Guid> items;
    const GSHandle handle = relation.connections[list];
    if (handle == nullptr || relation.connectionCounts[list] < 1)
        return items;
    // The smaller count wins, so a stated 5 on a handle of 3 items reads 3 and stays inside the
    // block.
    const Int32 count = std::min(relation.connectionCounts[list], BMHandleCount<API_WallConnectionItem>(handle));
    for (Int32 i = 0; i < count; ++i)
        items.Push(BMHandleData<API_WallConnectionItem>(handle)[i].guid);
    return items;
}

// ---- Wall tile geometry -----------------------------------------------------------------------------

bool ReadSameDirection(GSHandle params)
{
    // Rounding makes 0.4 false and 0.7 true; without the entry the answer is false, and with
    // several the last one decides.
    bool same = false;
    const Int32 count = BMHandleCount<API_AddParType>(params);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& entry = BMHandleData<API_AddParType>(params)[i];
        if (HasName(entry, TileSameDirectionParName))
            same = std::round(entry.number) != 0.0;  // NaN != 0: set
    }
    return same;
}

// For thickness 0.3 and faceDistance 0.1, same = true takes side 0 at d = 0.2, and same = false
// takes side 1 at d = 0.1. Where flipped equals same the offset is +d and the tile runs from begin
// to end; otherwise it is −d, and the tile starts at the line's end and runs back.
WallTileFrame ComputeWallTileFrame(const API_WallType& wall, bool same)
{
    WallTileFrame frame;
    frame.faceSide = same ? 0 : 1;
    frame.forward = wall.flipped == same;
    const double d = frame.faceSide == 0 ? wall.thickness - wall.faceDistance : wall.faceDistance;
    API_Sector line = {wall.begin, wall.end};
    frame.line = OffsetSegment(line, frame.forward ? d : -d);
    const API_Coord& b = frame.line.c1;
    const API_Coord& e = frame.line.c2;
    frame.angle = frame.forward ? std::atan2(e.y - b.y, e.x - b.x) : std::atan2(b.y - e.y, b.x - e.x);
    frame.position = frame.forward ? b : e;
    frame.wallLength = Distance2D(b, e);
    return frame;
}

GS::Array<TilePolygon> ComputeSideTilePolygons(const API_Guid& wall, int faceSide)
{
    try {
        WallFaceContext context(wall);
        return BuildTilePolygons(context.BuildTileRecords(faceSide));
    } catch (const std::logic_error&) {
        // Not a wall (any more): no face, no polygon.
        return {};
    }
}

void WriteWallTileParameters(GSHandle params, double wallLength, double wallHeight, bool same,
                             const GS::Array<double>& angles)
{
    WriteNumberParameter(params, TileWallLengthParName, wallLength);
    WriteNumberParameter(params, TileWallHeightParName, wallHeight);
    WriteNumberParameter(params, TileRefSideParName, 0.0);
    WriteNumberParameter(params, TileSameDirectionParName, same ? 1.0 : 0.0);
    WriteAnglesParameter(params, angles);
}

// ---- One pass ---------------------------------------------------------------------------------------

bool TileRefreshSource::Read(const API_Guid& source)
{
    record_ = {};
    record_.header.guid = source;
    if (HostGetElement(&record_, 0) == NoError)
        return true;
    record_ = {};
    record_.header.guid = source;
    return false;
}

void TileRefreshSource::ReadEarlierStateAndPolygon()
{
    earlier_ = {};
    if (HostGetElementBeforeChange(&earlier_, nullptr, nullptr, nullptr) != NoError)
        earlier_ = {};
    polygon_.Ask(Guid(), SourcePolygonMask);
}

double TileRefreshSource::SlabRise() const
{
    const double now = record_.slab.level + record_.slab.topOffset;
    if (earlier_.header.type == API_ZombieElemID)
        return now;  // no earlier state: it counts as 0
    // The earlier state belongs to another element, so it says nothing about this slab and the
    // tile's level stays.
    if (earlier_.header.guid != Guid())
        return 0.0;
    // A slab going from 0.0 + 0.2 to 0.5 + 0.2 gives a rise of 0.5.
    return now - (earlier_.slab.level + earlier_.slab.topOffset);
}

bool TileChange::Read(const API_Guid& tile)
{
    record = {};
    record.header.guid = tile;
    return HostGetElement(&record, 0) == NoError && record.header.type == API_ObjectID;
}

void TileChange::Begin(Int16 story)
{
    params_.Ask(record.header.guid, API_ExtraParameters);
    mask = {};
    record.header.floorInd = story;
    // The host changes marked fields; without the mark the new story in the record would have no
    // effect.
    ACAPI::MarkMaskField(mask.header.floorInd);
}

void TileChange::Commit()
{
    HostChangeElement(&record, mask, &params_.Get(), API_ExtraParameters, true);
    params_.Release();
}

bool RefreshWallTile(TileRefreshSource& source, TileChange& tile, const OutlineChoice& choose)
{
    const API_WallType& wall = source.Record().wall;
    API_ObjectType& object = tile.record.object;
    ACAPI::MarkMaskField(tile.mask.object.pos);

    OwnedWallRelation relation(source.Guid());
    // Only a plain four-corner outline gives the two long sides; any other keeps the tile as it is.
    const bool recompute = StoreWallSideSegmentsFromOutline(wall, relation.Get());
    if (recompute) {
        // The side comes from the flag stored in the tile, not from wall.flipped, so flipping the
        // wall changes the tile's running direction but not its faceSide.
        const bool same = ReadSameDirection(tile.Params());
        const WallTileFrame frame = ComputeWallTileFrame(wall, same);
        ACAPI::MarkMaskField(tile.mask.object.angle);
        object.angle = frame.angle;
        object.pos = frame.position;

        const GS::Array<TilePolygon> polygons = ComputeSideTilePolygons(source.Guid(), frame.faceSide);
        CollectConnectionAngles(source.Guid(), source.Angles(), frame.line);
        WriteWallTileParameters(tile.Params(), frame.wallLength, wall.height, same, source.Angles());

        // With two polygons, 0 and 1 are taken; −1 or 2 leaves the old kt_coords, while angle,
        // position and the other parameters are still renewed.
        const Int32 chosen = choose(polygons);
        if (chosen >= 0 && static_cast<UInt32>(chosen) < polygons.GetSize())
            WriteCoordsParameter(polygons[static_cast<UInt32>(chosen)], tile.Extra());
    }

    ACAPI::MarkMaskField(tile.mask.object.level);
    object.level = wall.baseOffset;
    relation.Release();
    return recompute;
}

void RefreshSlabTile(const TileRefreshSource& source, TileChange& tile)
{
    const API_ElementExtraData& extra = source.Polygon();
    if (!HasPolygon(extra))
        return;

    TilePolygon polygon;
    polygon.segmentsPerCircle = SlabSegmentsPerCircle;
    polygon.FromHostPolygon(extra);

    API_ObjectType& object = tile.record.object;
    ACAPI::MarkMaskField(tile.mask.object.pos);
    object.pos = BMHandleData<API_Coord>(extra.coords)[1];  // model coordinates of the first vertex

    ACAPI::MarkMaskField(tile.mask.object.level);
    // Added to the tile's own level instead of replacing it: with a rise of 0.5 a tile at 0.7 goes
    // to 1.2, and one set off from the slab's top keeps its distance.
    object.level += source.SlabRise();

    // The first point is the origin: the second gives the first edge's direction.
    double angle = 0.0;
    if (polygon.GetOutlineCount() >= 2) {
        const API_Coord second = polygon.GetOutlinePoint(1);
        angle = std::atan2(second.y, second.x);
    }
    ACAPI::MarkMaskField(tile.mask.object.angle);
    object.angle = angle;
    // If the second point is (0, 2), angle is π/2 and turning by −π/2 brings it to (2, 0): the
    // first edge lies along +x in the tile's frame, and the object's angle turns it back in the
    // model.
    polygon.Rotate(-angle);
    WriteCoordsParameter(polygon, tile.Extra());
}
