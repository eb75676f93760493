/*
 * Turns a tile polygon into a placed host object, ties it to the element it covers, and later
 * finds or deletes such tiles by following those ties. Creation flows one way: the polygon is
 * flattened into the parameter list, the host makes the object from record and list, and the guid
 * it assigns is then used for both links. The link queries turn a failed host answer into an empty
 * list or flag 0, which the functions built on them read as no tie.
 */
#include "operation/TileObjects.hpp"

#include "ACAPI/ParameterOwner.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/TileParameters.hpp"
#include "tiles/TilePolygon.hpp"

namespace {

// The status column of a kt_coords row.
constexpr double CoordsPointRow = 0.0;
constexpr double CoordsRingEndRow = -1.0;

// One ring's rows: (0, x, y) per point, then the closing row (−1, x, y) with its first point. pointAt(i)
// gives point i of count; a ring without points gives no row.
template <typename PointAt>
void AppendRing(UInt32 count, PointAt pointAt, GS::Array<double>& cells)
{
    // The closing row below asks for point 0, which an empty ring does not have.
    if (count == 0)
        return;
    for (UInt32 i = 0; i < count; ++i) {
        const API_Coord p = pointAt(i);
        cells.Push(CoordsPointRow);
        cells.Push(p.x);
        cells.Push(p.y);
    }
    const API_Coord first = pointAt(0);
    cells.Push(CoordsRingEndRow);
    cells.Push(first.x);
    cells.Push(first.y);
}


}  // namespace

void WriteCoordsParameter(const TilePolygon& polygon, API_ElementExtraData& extra)
{
    GS::Array<double> cells;  // rows × 3, row by row
    AppendRing(polygon.GetOutlineCount(), [&](UInt32 i) { return polygon.GetOutlinePoint(i); }, cells);
    for (UInt32 h = 0; h < polygon.GetHoleCount(); ++h)
        AppendRing(polygon.GetHolePointCount(h), [&](UInt32 i) { return polygon.GetHolePoint(h, i); }, cells);
    // The division is exact, since rings add whole rows of three cells: a square with one
    // triangular hole gives 5 + 4 = 9 rows from 27 cells.
    const Int32 rows = static_cast<Int32>(cells.GetSize() / 3);
    WriteArrayParameter(extra.params, TileCoordsParName, rows, 3, rows > 0 ? &cells[0] : nullptr);
}

void CreateTileObject(const API_Guid& source, Int16 story, const TileTemplate& tileTemplate, GSHandle params,
                      const TilePolygon& polygon, TileLinkFlag flag)
{
    API_ElementRecord tile = {};
    tile.header = tileTemplate.header;
    tile.header.type = API_ObjectID;
    tile.header.guid = APINULLGuid;  // the host gives the new object its guid
    tile.object = tileTemplate.object;

    API_ElementExtraData extra = {};
    extra.params = params;  // borrowed; detached again before the extra data is released
    WriteCoordsParameter(polygon, extra);

    tile.header.floorInd = story;
    if (flag == TileLinkFlag::TileSlab)
        tile.header.slabTileOption = 1;

    // Must come before the links and the script run: until the host has created the object, the
    // record holds APINULLGuid.
    HostCreateElement(&tile, &extra);
    HostLinkElements(source, tile.header.guid, ToFlagValue(flag));
    HostLinkElements(tile.header.guid, source, ToFlagValue(TileLinkFlag::TileSource));
    HostRunParameterScript(tile.header, API_ScriptRunAfterCreation);

    extra.params = nullptr;
    HostDisposeElementExtraData(&extra);
}

GS::Array<API_Guid> GetElementLinks(const API_Guid& element)
{
    GS::Array<API_Guid> linked;
    if (HostGetLinks(element, &linked) != NoError)
        linked.Clear();
    return linked;
}

UInt32 GetElementLinkFlag(const API_Guid& from, const API_Guid& to)
{
    UInt32 flag = 0;
    if (HostGetLinkFlags(from, to, &flag) != NoError)
        flag = 0;
    return flag;
}

bool HasElementLinks(const API_Guid& element)
{
    for (const API_Guid& linked : GetElementLinks(element))
        if (GetElementLinkFlag(element, linked) != 0)
            return true;
    return false;
}

void LinkDependency(const API_Guid& from, const API_Guid& to)
{
    bool hasFlaggedLink = false;
    for (const API_Guid& linked : GetElementLinks(from)) {
        if (linked == to)
            return;  // any link from → to, whatever its flag, is enough
        if (GetElementLinkFlag(from, linked) != 0)
            hasFlaggedLink = true;
    }
    // Decided before the new link is made: Dependency is itself a non-zero flag, so afterwards the
    // source would always look as if it were observed already.
    if (!hasFlaggedLink)
        HostAttachElementObserver(from, 0);
    HostLinkElements(from, to, ToFlagValue(TileLinkFlag::Dependency));
}

void DeleteTilesOfElement(const API_Guid& element)
{
    // Flags are read while the links still exist; the deletion comes after the whole list is
    // gathered.
    GS::Array<API_Guid> tiles;
    for (const API_Guid& linked : GetElementLinks(element))
        if (IsTileCarrierFlag(GetElementLinkFlag(element, linked)))
            tiles.Push(linked);
    if (!tiles.IsEmpty())
        HostDeleteElements(tiles);
}
