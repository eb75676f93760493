#include "operation/TileElementSide.hpp"

#include <cmath>
#include <stdexcept>

#include "Ornavo/HostOperations.hpp"
#include "geometry/Vector2D.hpp"
#include "operation/ConnectionAngles.hpp"
#include "operation/Messages.hpp"
#include "operation/TileParameters.hpp"
#include "tiles/TilePolygon.hpp"
#include "tiles/WallFaceContext.hpp"

namespace {

// Directions closer than this count as the same (radians).
constexpr double SameDirectionTolerance = 0.002;

// Slab outlines become tiles with this many chords per full circle of an arc.
constexpr UInt16 SlabSegmentsPerCircle = 64;

// The face polygons of one side of the wall (0 or 1). The face computation reports nothing: a wall
// the context cannot read gives no polygon.
GS::Array<TilePolygon> ComputeFacePolygons(const API_Guid& wall, int faceSide)
{
    try {
        WallFaceContext context(wall);
        return BuildTilePolygons(context.BuildTileRecords(faceSide));
    } catch (const std::logic_error&) {
        return {};
    }
}

void TileWallSide(const SideReference& side, const API_ElementRecord& element, TileTemplate& tile, GSHandle params,
                  bool sideIsA)
{
    const API_WallType& wall = element.wall;
    const API_Coord& p = side.segment.c1;
    const API_Coord& q = side.segment.c2;
    const double length = Distance2D(p, q);
    const double height = wall.height;

    const double refAngle = std::atan2(q.y - p.y, q.x - p.x);
    tile.object.angle = refAngle;
    const double wallAngle = std::atan2(wall.end.y - wall.begin.y, wall.end.x - wall.begin.x);
    // Compared as atan2 gives them: a wall along −x may read +π against −π + ε and so count as reversed.
    const bool sameDirection = std::fabs(wallAngle - refAngle) < SameDirectionTolerance;
    const bool faceFlag = sameDirection ? wall.flipped : !wall.flipped;
    const API_Coord origin = FootOfPerpendicular(sameDirection ? wall.begin : wall.end, side.segment);

    // Only the dependency links and observers of the connected walls are wanted here.
    GS::Array<double> unusedAngles;
    CollectConnectionAngles(side.element, unusedAngles, side.segment);

    const GS::Array<TilePolygon> polygons = ComputeFacePolygons(side.element, faceFlag ? 0 : 1);

    WriteNumberParameter(params, TileWallLengthParName, length);
    WriteNumberParameter(params, TileWallHeightParName, height);
    WriteNumberParameter(params, TileRefSideParName, 0.0);
    WriteNumberParameter(params, TileSameDirectionParName, faceFlag ? 1.0 : 0.0);

    const TileLinkFlag flag = sideIsA ? TileLinkFlag::TileSideA : TileLinkFlag::TileSideB;
    for (const TilePolygon& polygon : polygons) {
        tile.object.pos = origin;
        tile.object.level = wall.baseOffset;
        tile.object.wallTileOption = false;
        CreateTileObject(side.element, element.header.floorInd, tile, params, polygon, flag);
    }
}

// Whether the extra data holds a polygon that can be read without leaving its handles: at least one
// contour, contour ends rising within the coordinates, every arc between existing coordinates.
bool IsReadableHostPolygon(const API_ElementExtraData& extra)
{
    const Int32 coordCount = BMHandleCount<API_Coord>(extra.coords);
    const Int32 endCount = BMHandleCount<Int32>(extra.contourEnds);
    if (coordCount < 2 || endCount < 2)
        return false;
    const Int32* ends = BMHandleData<Int32>(extra.contourEnds);
    if (ends[0] != 0)
        return false;
    for (Int32 k = 1; k < endCount; ++k)
        if (ends[k] <= ends[k - 1] || ends[k] >= coordCount)
            return false;
    const Int32 arcCount = BMHandleCount<API_PolygonArc>(extra.arcs);
    const API_PolygonArc* arcs = BMHandleData<API_PolygonArc>(extra.arcs);
    for (Int32 i = 0; i < arcCount; ++i)
        if (arcs[i].begIndex < 1 || arcs[i].begIndex >= coordCount || arcs[i].endIndex < 1 ||
            arcs[i].endIndex >= coordCount)
            return false;
    return true;
}

void TileSlabTop(const SideReference& side, const API_ElementRecord& element, TileTemplate& tile, GSHandle params)
{
    API_ElementExtraData extra = {};
    const bool read = HostGetElementExtraData(side.element, &extra, API_ExtraPolygon) == NoError;
    if (!read || !IsReadableHostPolygon(extra)) {
        HostDisposeElementExtraData(&extra);
        return;
    }

    TilePolygon polygon;
    polygon.segmentsPerCircle = SlabSegmentsPerCircle;
    polygon.FromHostPolygon(extra);

    // Model coordinates of the slab's first vertex: the tile's origin.
    tile.object.pos = BMHandleData<API_Coord>(extra.coords)[1];
    tile.object.level = element.slab.level + element.slab.topOffset;

    // Turn the outline so that its first edge runs along +x; the tile's angle turns it back.
    double angle = 0.0;
    if (polygon.GetOutlineCount() >= 2) {
        const API_Coord second = polygon.GetOutlinePoint(1);
        angle = std::atan2(second.y, second.x);
    }
    tile.object.angle = angle;
    polygon.Rotate(-angle);

    HostDisposeElementExtraData(&extra);

    CreateTileObject(side.element, element.header.floorInd, tile, params, polygon, TileLinkFlag::TileSlab);
}

}  // namespace

void TileElementSide(const SideReference& side, const TileTemplate& tileTemplate, GSHandle params, bool sideIsA)
{
    // Asked before any tile exists: whether the element is observed already.
    const bool hadLinks = HasElementLinks(side.element);

    API_ElementRecord element = {};
    element.header.guid = side.element;
    if (HostGetElement(&element, 0) != NoError)
        return;

    TileTemplate tile = tileTemplate;
    switch (element.header.type) {
        case API_WallID:
            TileWallSide(side, element, tile, params, sideIsA);
            break;
        case API_SlabID:
            TileSlabTop(side, element, tile, params);
            break;
        case API_RoofID:
            break;
        default:
            ShowAlert(MsgUnsupportedElementType);
            return;
    }

    if (!hadLinks)
        HostAttachElementObserver(side.element, 0);
}
