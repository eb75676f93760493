#include "operation/RetileElement.hpp"

#include <memory>

#include "ACAPI/ParameterOwner.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/TileLinkFlag.hpp"
#include "operation/TileObjects.hpp"
#include "operation/TileRefresh.hpp"

namespace {

// The tiles of one wall side in one pass.
struct SideTiles {
    TileLinkFlag flag;
    Int32 count = 0;             // links from the wall with the side's flag, counted before any visit
    Int32 visited = 0;           // the number of the side's tile at hand, from 1
    Int32 recordedPolygons = 0;  // set by the side's first tile when its face had fewer polygons than
                                 // the side has tiles: the tiles after this number are surplus
};

// The makings of a side's new tile: the side's last polygon and the parameter values that the side's
// last tile had before this pass (the caller's, released with HostDisposeParameterHandle).
class NewTile {
public:
    NewTile(const API_Guid& lastTile, const TilePolygon& lastPolygon, TileLinkFlag flag)
        : polygon_(lastPolygon), flag_(flag)
    {
        API_ParameterOwnerRecord owner = {};
        owner.typeID = API_ObjectID;
        owner.guid = lastTile;
        if (HostOpenParameters(owner) != NoError)
            return;
        API_ActualParametersRecord actual = {};
        HostGetActualParameters(&actual);
        params_ = actual.params;
        HostCloseParameters();
    }
    ~NewTile()
    {
        if (params_ != nullptr)
            HostDisposeParameterHandle(&params_);
    }
    NewTile(const NewTile&) = delete;
    NewTile& operator=(const NewTile&) = delete;

    // Makes the tile from tileTemplate (the side's last tile as changed in this pass). Without the
    // parameter values there is nothing to make it from: a tile without them would carry its part's
    // default outline.
    void Create(const API_Guid& source, Int16 story, const TileTemplate& tileTemplate)
    {
        if (params_ == nullptr)
            return;
        CreateTileObject(source, story, tileTemplate, params_, polygon_, flag_);
    }

private:
    TilePolygon polygon_;
    TileLinkFlag flag_;
    GSHandle params_ = nullptr;
};

}  // namespace

void RetileElement(const API_Guid& source)
{
    SideTiles sideA{TileLinkFlag::TileSideA};
    SideTiles sideB{TileLinkFlag::TileSideB};
    const GS::Array<API_Guid> links = GetElementLinks(source);
    for (const API_Guid& linked : links) {
        const UInt32 flag = GetElementLinkFlag(source, linked);
        if (flag == ToFlagValue(TileLinkFlag::TileSideA))
            ++sideA.count;
        else if (flag == ToFlagValue(TileLinkFlag::TileSideB))
            ++sideB.count;
    }
    if (links.IsEmpty())
        return;
    TileRefreshSource pass;
    if (!pass.Read(source))
        return;
    pass.ReadEarlierStateAndPolygon();

    GS::Array<API_Guid> surplus;
    for (const API_Guid& linked : links) {
        TileChange tile;
        if (!tile.Read(linked))
            continue;

        SideTiles* side = nullptr;
        Int32 k = 0;
        if (pass.IsWall()) {
            const UInt32 flag = GetElementLinkFlag(source, linked);
            if (flag == ToFlagValue(TileLinkFlag::TileSideA))
                side = &sideA;
            else if (flag == ToFlagValue(TileLinkFlag::TileSideB))
                side = &sideB;
            else
                continue;  // an object the wall links to otherwise is not one of its tiles
            k = ++side->visited;
            const Int32 p = side->recordedPolygons;
            if (0 < p && p < side->count && k > p) {
                surplus.Push(linked);
                continue;
            }
        }

        tile.Begin(pass.Story());
        std::unique_ptr<NewTile> newTile;
        if (pass.IsWall()) {
            // Tiles are matched to the face polygons by their number within their side.
            RefreshWallTile(pass, tile, [&](const GS::Array<TilePolygon>& polygons) {
                const Int32 m = static_cast<Int32>(polygons.GetSize());
                const Int32 n = side->count;
                if (k == 1 && m < n)
                    side->recordedPolygons = m;
                if (k == n && n < m)
                    newTile = std::make_unique<NewTile>(linked, polygons[static_cast<UInt32>(m - 1)], side->flag);
                return k <= m ? k - 1 : -1;
            });
        } else if (pass.IsSlab()) {
            RefreshSlabTile(pass, tile);
        }
        const TileTemplate changed = tile.record;
        tile.Commit();
        if (newTile != nullptr)
            newTile->Create(source, pass.Story(), changed);
    }

    pass.ReleasePolygon();
    if (!surplus.IsEmpty())
        HostDeleteElements(surplus);
}
