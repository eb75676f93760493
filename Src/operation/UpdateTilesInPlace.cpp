#include "operation/UpdateTilesInPlace.hpp"

#include <cmath>

#include "ACAPI/ElementRecord.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/Messages.hpp"
#include "operation/TileRefresh.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Vertical and straight, else the message. Cut to four decimals, π/2 is 1.5707: every slant angle in
// [1.5707, 1.5708) passes; a NaN equals nothing and fails.
bool IsVerticalStraightWall(const API_WallType& wall)
{
    const double rightAngle = RoundTo4Decimals(kPi / 2.0);
    if (!(RoundTo4Decimals(wall.firstSlantAngle) == rightAngle) ||
        !(RoundTo4Decimals(wall.secondSlantAngle) == rightAngle)) {
        ShowAlert(MsgSlantedWall);
        return false;
    }
    if (!(std::fabs(wall.arcAngle) <= 1e-5)) {
        ShowAlert(MsgCurvedWall);
        return false;
    }
    return true;
}

}  // namespace

void UpdateTilesInPlace(const API_Guid& source)
{
    const GS::Array<API_Guid> links = GetElementLinks(source);
    if (links.IsEmpty())
        return;
    TileRefreshSource pass;
    if (!pass.Read(source))
        return;
    pass.ReadEarlierStateAndPolygon();

    for (UInt32 position = 0; position < links.GetSize(); ++position) {
        TileChange tile;
        if (!tile.Read(links[position]))
            continue;
        tile.Begin(pass.Story());
        if (pass.IsWall()) {
            // The tile at hand goes unchanged; its list, then the source's polygon, are released on the
            // way out.
            if (!IsVerticalStraightWall(pass.Record().wall))
                return;
            // Tiles are matched to the face polygons by their link position, whatever the links before
            // them are.
            RefreshWallTile(pass, tile, [position](const GS::Array<TilePolygon>& polygons) {
                return polygons.IsEmpty() ? -1 : static_cast<Int32>(position % polygons.GetSize());
            });
        } else if (pass.IsSlab()) {
            RefreshSlabTile(pass, tile);
        }
        tile.Commit();
    }
    pass.ReleasePolygon();
}
