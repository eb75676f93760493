#include "operation/ConnectionAngles.hpp"

#include <algorithm>

#include "Ornavo/HostOperations.hpp"
#include "geometry/Vector2D.hpp"
#include "operation/TileObjects.hpp"

namespace {

// The literals of the angle list, kept as they are stored by existing projects' tiles (not π/2 and π/4
// to full precision).
constexpr double HalfPiLiteral = 1.5707963268;
constexpr double QuarterPiLiteral = 0.7853981634;

bool ReadElement(const API_Guid& guid, API_ElementRecord* record)
{
    *record = {};
    record->header.guid = guid;
    return HostGetElement(record, 0) == NoError;
}

}  // namespace

void CollectConnectionAngles(const API_Guid& wall, GS::Array<double>& angles, const API_Sector& reference)
{
    API_ElementRecord wallRecord;
    if (!ReadElement(wall, &wallRecord))
        return;

    const API_ElemTypeRecord wallType = {API_WallID, API_PlainVariation, APINULLGuid};
    API_WallRelationRecord relation = {};
    if (HostGetWallRelation(wall, wallType, &relation, 0) != NoError) {
        HostDisposeWallRelation(&relation);  // the host may have attached handles before failing
        return;
    }

    const API_Coord& p = reference.c1;
    const API_Coord& q = reference.c2;
    const API_Coord refDirection = VectorBetween(p, q);

    Int32 itemCounts[API_WallConnectionListCount] = {};
    Int32 starts = 0;  // walls ending on the side whose begin x is exactly P.x
    Int32 ends = 0;    // ... whose end x is exactly Q.x

    for (int list = 0; list < API_WallConnectionListCount; ++list) {
        const GSHandle items = relation.connections[list];
        if (items == nullptr || relation.connectionCounts[list] <= 0)
            continue;
        // Never read past the handle, whatever count the record claims.
        const Int32 count = std::min(relation.connectionCounts[list], BMHandleCount<API_WallConnectionItem>(items));
        itemCounts[list] = count;
        for (Int32 i = 0; i < count; ++i) {
            const API_Guid connected = BMHandleData<API_WallConnectionItem>(items)[i].guid;
            API_ElementRecord c;
            if (!ReadElement(connected, &c))
                continue;
            const double a = AngleBetween(refDirection, VectorBetween(c.wall.begin, c.wall.end));
            switch (list) {
                case API_ConnectedAtBegin:
                    angles.Push(0.5 * a);
                    break;
                case API_ConnectedAtEnd:
                    angles.Push(0.5 * a + a);
                    break;
                case API_EndsOnSide:
                    angles.Push(0.5 * (a + HalfPiLiteral));
                    if (c.wall.begin.x == p.x)
                        ++starts;
                    if (c.wall.end.x == q.x)
                        ++ends;
                    break;
                default:  // crossing, stops against
                    angles.Push(a + QuarterPiLiteral);
                    angles.Push(a - QuarterPiLiteral);
                    break;
            }
            LinkDependency(connected, wall);
        }
    }

    if (itemCounts[API_ConnectedAtBegin] == 0 && starts == 0)
        angles.Insert(0, HalfPiLiteral);
    if (itemCounts[API_ConnectedAtEnd] == 0 && ends == 0)
        angles.Push(HalfPiLiteral);

    HostDisposeWallRelation(&relation);
}
