/*
 * Fills a tile's rings by one of two routes, then moves or turns them as a whole.
 * BuildTilePolygons cuts each wall record's flat point list into rings at the status marks and
 * leaves their direction alone. FromHostPolygon has AppendContour copy each slab contour and split
 * its arcs, then shifts everything by the first coordinate and lets the sign of SignedArea decide
 * which rings Reverse turns. segmentsPerCircle is read while arcs are split, so changing it
 * affects only the next fill.
 */
#include "tiles/TilePolygon.hpp"

#include <cmath>
#include <utility>

#include "geometry/Vector2D.hpp"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Whether a 0-based number names an entry of a list of count entries.
bool InRange(Int32 index, Int32 count) { return index >= 0 && index < count; }

}  // namespace

void TilePolygon::AppendOutlinePoint(const API_Coord& point) { outline.Push(point); }

void TilePolygon::AddHole(const Ring& ring) { holes.Push(ring); }

API_Coord TilePolygon::GetOutlinePoint(UInt32 index) const { return outline[index]; }

UInt32 TilePolygon::GetOutlineCount() const { return outline.GetSize(); }

UInt32 TilePolygon::GetHoleCount() const { return holes.GetSize(); }

UInt32 TilePolygon::GetHolePointCount(UInt32 hole) const { return holes[hole].GetSize(); }

API_Coord TilePolygon::GetHolePoint(UInt32 hole, UInt32 index) const { return holes[hole][index]; }

// For the unit square (0,0), (1,0), (1,1), (0,1) only the edge (1,0) -> (1,1) contributes, 1 * 2 =
// 2, so the area is 1; run the other way it is -1.
double TilePolygon::SignedArea(const Ring& ring)
{
    const UInt32 n = ring.GetSize();
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    for (UInt32 i = 0; i < n; ++i) {
        const API_Coord& a = ring[i == 0 ? n - 1 : i - 1];  // i = 0 is the closing edge p(n-1) -> p0
        const API_Coord& b = ring[i];
        sum += (b.y - a.y) * (b.x + a.x);
    }
    return 0.5 * sum;
}

void TilePolygon::Reverse(Ring& ring)
{
    const UInt32 n = ring.GetSize();
    // p0 has no partner and stays put: n = 5 swaps 1 with 4 and 2 with 3, while n = 4 swaps only 1
    // with 3.
    for (UInt32 i = 1; i < (n + 1) / 2; ++i)
        std::swap(ring[i], ring[n - i]);
}

void TilePolygon::Translate(double dx, double dy)
{
    for (API_Coord& p : outline) {
        p.x += dx;
        p.y += dy;
    }
    for (Ring& hole : holes) {
        for (API_Coord& p : hole) {
            p.x += dx;
            p.y += dy;
        }
    }
}

void TilePolygon::Rotate(double angle)
{
    for (API_Coord& p : outline)
        p = RotateAroundOrigin(p, angle);
    for (Ring& hole : holes) {
        for (API_Coord& p : hole)
            p = RotateAroundOrigin(p, angle);
    }
}

void TilePolygon::AppendContour(GSHandle coords, Int32 first, Int32 end, GSHandle arcs, Ring& ring) const
{
    const API_Coord* c = BMHandleData<API_Coord>(coords);
    const Int32 coordCount = BMHandleCount<API_Coord>(coords);
    const API_PolygonArc* arcList = BMHandleData<API_PolygonArc>(arcs);
    const Int32 arcCount = BMHandleCount<API_PolygonArc>(arcs);

    for (Int32 i = first; i < end; ++i) {
        if (!InRange(i, coordCount))
            return;
        ring.Push(c[i]);

        const API_PolygonArc* arc = nullptr;
        for (Int32 a = 0; a < arcCount && arc == nullptr; ++a) {
            if (arcList[a].begIndex == i)
                arc = &arcList[a];
        }
        if (arc == nullptr || !InRange(arc->endIndex, coordCount) || !std::isfinite(arc->arcAngle))
            continue;

        API_Coord centre;
        if (!ArcCenter(c[i], c[arc->endIndex], arc->arcAngle, centre))
            continue;  // flat arc: the edge stays straight
        const double chords = std::ceil(std::fabs(arc->arcAngle / kTwoPi) * segmentsPerCircle);
        // A quarter circle at 64 chords per circle needs ceil(0.25 * 64) = 16 chords. The cap
        // precedes the cast because converting a double beyond UInt16's range is undefined.
        const UInt16 n = chords < 65535.0 ? static_cast<UInt16>(chords) : UInt16(65535);
        // Starts at 1 and stops before n, since both ends of the arc are coordinates of the
        // contour itself: 16 chords add 15 points.
        for (UInt16 s = 1; s < n; ++s)
            ring.Push(RotateAround(c[i], centre, s * arc->arcAngle / n));
    }
}

void TilePolygon::FromHostPolygon(const API_ElementExtraData& extra)
{
    outline.Clear();
    holes.Clear();

    const Int32* ends = BMHandleData<Int32>(extra.contourEnds);
    const Int32 contourCount = BMHandleCount<Int32>(extra.contourEnds) - 1;
    if (ends == nullptr || contourCount < 1)
        return;

    // Each entry is the number of a contour's closing coordinate, so the next contour starts one
    // later. With ends {0, 5, 10} the outline takes coordinates 1 to 4 and the hole 6 to 9.
    AppendContour(extra.coords, ends[0] + 1, ends[1], extra.arcs, outline);
    for (Int32 j = 2; j <= contourCount; ++j) {
        Ring ring;
        AppendContour(extra.coords, ends[j - 1] + 1, ends[j], extra.arcs, ring);
        AddHole(ring);
    }

    if (BMHandleCount<API_Coord>(extra.coords) > 1) {
        const API_Coord first = BMHandleData<API_Coord>(extra.coords)[1];
        Translate(-first.x, -first.y);
    }

    // Reversing keeps a ring's first point, so an outline that starts at the origin still does
    // afterwards.
    if (SignedArea(outline) < 0.0)
        Reverse(outline);
    for (Ring& hole : holes) {
        if (SignedArea(hole) < 0.0)
            Reverse(hole);
    }
}

GS::Array<TilePolygon> BuildTilePolygons(GS::Array<TileRecord> records)
{
    GS::Array<TilePolygon> polygons;
    for (const TileRecord& record : records) {
        const UInt32 pointCount = record.points.GetSize();
        const auto endsContour = [&record](UInt32 i) {
            return i < record.pointStatus.GetSize() && record.pointStatus[i] != TilePointInside;
        };

        TilePolygon polygon;
        UInt32 i = 0;
        while (i < pointCount) {
            polygon.AppendOutlinePoint(record.points[i]);
            // i moves past the closing point even when the loop breaks, so the hole loop starts on
            // the next contour's first point.
            if (endsContour(i++))
                break;
        }
        TilePolygon::Ring ring;
        for (; i < pointCount; ++i) {
            ring.Push(record.points[i]);
            if (endsContour(i)) {
                polygon.AddHole(ring);
                // The ring is reused, so without this the next hole would also contain this one's
                // points.
                ring.Clear();
            }
        }
        polygons.Push(std::move(polygon));
    }
    records.Clear();
    return polygons;
}
