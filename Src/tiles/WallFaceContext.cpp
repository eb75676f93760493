#include "tiles/WallFaceContext.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/StorySettings.hpp"
#include "GS/Handle.hpp"
#include "Geometry/Real.hpp"
#include "Ornavo/HostOperations.hpp"
#include "geometry/KV_Plane3D.hpp"
#include "geometry/KV_PolygonClipper.hpp"
#include "geometry/Vector2D.hpp"
#include "tiles/WallDirection.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

API_Coord Minus(const API_Coord& a, const API_Coord& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

WallFaceContext::WallFaceContext(const API_Guid& wallGuid) : ElementWrapper(API_WallID, wallGuid) { Setup(); }

void WallFaceContext::Setup()
{
    const API_WallType& wall = element.wall;
    begin = wall.begin;
    end = wall.end;

    const double dx = end.x - begin.x;
    const double dy = end.y - begin.y;
#if ORNAVO_HOST_INTERFACE == 28
    // Interface 28 takes a wall up to 1e-5 long as having no direction, and the host's arc tangent.
    const double directionLength = std::sqrt(dx * dx + dy * dy);
    const API_Coord unit = directionLength > 1e-5 ? API_Coord{dx / directionLength, dy / directionLength}
                                                  : API_Coord{0.0, 0.0};
    double alpha = Geometry::ArcTan(unit.y, unit.x);
#else
    const API_Coord unit = UnitVector2DChecked(dx, dy);
    double alpha = std::atan2(unit.y, unit.x);
#endif
    WrapAngleTo2Pi(alpha);
    directionAngle = alpha;

    faceOffset1 = wall.faceDistance;
    faceOffset0 = wall.thickness - faceOffset1;
    flipped = wall.flipped;
    length = Distance2D(begin, end);
}

double WallFaceContext::ReadStoryLevel() const
{
    API_StorySettings settings;
    std::memset(&settings, 0, sizeof settings);
    double level = 0.0;
    if (HostGetStorySettings(&settings, 0) == NoError) {
        // Entry of story i: position |firstStory| + i, lowest story first. A story the list does not
        // hold counts like a failed query.
        const Int32 position = std::abs(static_cast<Int32>(settings.firstStory)) +
                               static_cast<Int32>(element.header.floorInd);
        const API_StoryEntry* entries = BMHandleData<API_StoryEntry>(settings.stories);
        if (entries != nullptr && position >= 0 && position < BMHandleCount<API_StoryEntry>(settings.stories))
            level = entries[position].level;
    }
    BMKillHandle(&settings.stories);
    return level;
}

void WallFaceContext::ComputeFacePolygons(int side)
{
    const API_Guid wallGuid = element.header.guid;
    wallModel.emplace(wallGuid);

    // Neighbours are held by pointer: a model copied into a growing list would read the host again.
    std::vector<std::unique_ptr<KV_Element3D>> neighbours;
    const API_Coord wallDirection = Minus(begin, end);
    for (const API_Guid& guid : CollectConnectedWallGuids(*this, false)) {
        API_ElementRecord other;
        std::memset(&other, 0, sizeof other);
        other.header.guid = guid;
        // A neighbour that cannot be read is not tested, only modelled: its 3D model may still be there.
        if (HostGetElement(&other, 0) == NoError && AreParallel(Minus(other.wall.begin, other.wall.end), wallDirection))
            continue;  // parallel or zero-length: it cannot have a face across this one
        neighbours.push_back(std::make_unique<KV_Element3D>(guid));
    }

    const API_Coord origin = (side == 0) == flipped ? begin : end;
    const double originZ = ReadStoryLevel() + element.wall.baseOffset;

    wallModel->Translate(-origin.x, -origin.y, -originZ);
    if (side == 1)
        directionAngle += kPi;
    wallModel->RotateZ(-directionAngle);
    for (const std::unique_ptr<KV_Element3D>& neighbour : neighbours) {
        neighbour->Translate(-origin.x, -origin.y, -originZ);
        neighbour->RotateZ(-directionAngle);
    }

    const double s = flipped ? 1.0 : -1.0;
    const double offset = side == 0 ? faceOffset0 : faceOffset1;
    const KV_Vertex3D facePoint(0.0, s * offset, 0.0);
    const KV_Plane3D facePlane(KV_Vector3D(0.0, s, 0.0), facePoint);
    // The same plane seen from inside the wall: faces of neighbours that abut this face.
    const KV_Plane3D abuttingPlane(KV_Vector3D(0.0, -s, 0.0), facePoint);

    facePolygons = wallModel->GetContoursOnPlane(facePlane);

    GS::Array<KV_ContourPolygon> flush;     // neighbour faces that continue this face
    GS::Array<KV_ContourPolygon> abutting;  // neighbour faces pressed against it
    for (const std::unique_ptr<KV_Element3D>& neighbour : neighbours) {
        for (const KV_Polygon3D_with_Openings& polygon : neighbour->GetPolygonsOnPlane(facePlane))
            flush.Push(polygon.GetClosedContours());
        for (const KV_Polygon3D_with_Openings& polygon : neighbour->GetPolygonsOnPlane(abuttingPlane))
            abutting.Push(polygon.GetClosedContours());
    }

    if (!flush.IsEmpty()) {
        KV_PolygonClipper clipper(facePolygons);
        clipper.SetClipPolygons(flush);
        facePolygons = clipper.Union();
    }
    if (!abutting.IsEmpty()) {
        KV_PolygonClipper clipper(facePolygons);
        clipper.SetClipPolygons(abutting);
        facePolygons = clipper.Difference();
    }
    // Always: merges overlapping face polygons, gives every hole to its outline, drops islands in holes.
    facePolygons = KV_PolygonClipper(facePolygons).Union();
}

GS::Array<TileRecord> WallFaceContext::BuildTileRecords(int side)
{
    ComputeFacePolygons(side);

    GS::Array<TileRecord> records;
    for (const KV_ContourPolygon& polygon : facePolygons) {
        TileRecord record;
        for (const KV_Contour& contour : polygon) {
            if (contour.IsEmpty())
                continue;
            for (const KV_Vertex3D& vertex : contour) {
                record.points.Push({flipped ? vertex.x : -vertex.x, vertex.z});
                record.pointStatus.Push(TilePointInside);
            }
            record.pointStatus.GetLast() = TilePointContourEnd;
        }
        record.wallGuid = GS::Guid(element.header.guid);
        record.wallBegin = begin;
        record.baseOffset = element.wall.baseOffset;
        record.wallHeight = element.wall.height;
        record.storyIndex = element.header.floorInd;
        record.directionAngle = directionAngle;
        record.originAtEnd = flipped ? side == 1 : side == 0;
        record.wallLength = length;
        records.Push(record);
    }
    return records;
}

GS::Array<API_Guid> CollectConnectedWallGuids(const WallFaceContext& context, bool skipLastTwo)
{
    API_WallRelationRecord relation;
    std::memset(&relation, 0, sizeof relation);
    const API_ElemTypeRecord walls = {API_WallID, API_PlainVariation, APINULLGuid};
    // Not examined: a failed query leaves null handles, so nothing is collected.
    HostGetWallRelation(context.element.header.guid, walls, &relation, 0);

    GS::Array<API_Guid> guids;
    const int listCount = skipLastTwo ? API_Crossing : API_WallConnectionListCount;  // lists 1 to 3, or all
    for (int list = 0; list < listCount; ++list) {
        const GSHandle items = relation.connections[list];
        // The count is bounded by the handle's size, so a count the list cannot hold reads nothing
        // beyond it.
        Int32 count = relation.connectionCounts[list];
        if (items == nullptr || count < 1)
            continue;
        const Int32 held = BMHandleCount<API_WallConnectionItem>(items);
        if (count > held)
            count = held;
        const API_WallConnectionItem* data = BMHandleData<API_WallConnectionItem>(items);
        for (Int32 i = 0; i < count; ++i)
            guids.Push(data[i].guid);
    }
    HostDisposeWallRelation(&relation);
    return guids;
}
