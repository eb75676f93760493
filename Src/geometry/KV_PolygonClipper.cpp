// The add-on's one adapter to the Clipper library: every call of it is in this file.
#include "geometry/KV_PolygonClipper.hpp"

#include <clipper.hpp>

#include <utility>

namespace {

// Exact products of two library coordinates (up to 2^63 each) need 128 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Model units to library units, truncated toward zero. The library refuses coordinates beyond its range
// with an exception, and converting a value beyond the integer's range is undefined; such values (never
// produced by a face computation) are saturated at the library's range, and NaN becomes 0.
Int64 ToLibraryUnits(double value)
{
    const double scaled = value * static_cast<double>(ClipperScale);
    constexpr double kRangeLimit = 4611686018427387904.0;  // 2^62, just above hiRange
    if (scaled != scaled)
        return 0;
    if (scaled >= kRangeLimit)
        return ClipperLib::hiRange;
    if (scaled <= -kRangeLimit)
        return -ClipperLib::hiRange;
    return static_cast<Int64>(scaled);
}

double ToModelUnits(ClipperLib::cInt value)
{
    return static_cast<double>(value) / static_cast<double>(ClipperScale);
}

// The ring's corners in the order that gives outer rings clockwise and holes counter-clockwise, leaving
// out one of the two equal end vertices: indices 0 … n−2 when the order is kept, n−1 … 1 when reversed.
template <typename PathType>
PathType RingToPath(const KV_Contour& ring, bool isHole)
{
    PathType path;
    const UInt32 n = ring.GetSize();
    if (n < 2)
        return path;
    path.reserve(n - 1);
    const bool keepOrder = KV_PolygonClipper::IsClockwise(ring) != isHole;
    for (UInt32 k = 0; k + 1 < n; ++k) {
        const KV_Vertex3D& v = ring[keepOrder ? k : n - 1 - k];
        path.push_back({ToLibraryUnits(v.x), ToLibraryUnits(v.z)});
    }
    return path;
}

void AddPolygons(ClipperLib::Clipper& clipper, const GS::Array<KV_ContourPolygon>& polygons,
                 ClipperLib::PolyType role)
{
    for (const KV_ContourPolygon& polygon : polygons) {
        ClipperLib::Paths paths;
        paths.reserve(polygon.GetSize());
        for (UInt32 i = 0; i < polygon.GetSize(); ++i)
            paths.push_back(RingToPath<ClipperLib::Path>(polygon[i], i > 0));
        clipper.AddPaths(paths, role, true);
    }
}

// A node's contour as a closed model ring in the plane y = 0, in the node's order and from its start.
KV_Contour ToRing(const ClipperLib::Path& contour)
{
    KV_Contour ring;
    for (const ClipperLib::IntPoint& p : contour)
        ring.Push(KV_Vertex3D(ToModelUnits(p.X), 0.0, ToModelUnits(p.Y)));
    ring.Push(ring[0]);
    return ring;
}

// Top-level nodes are outlines and their children holes; grandchildren (islands inside holes) and
// everything below them are not read. The library gives no empty contours; one would be skipped.
GS::Array<KV_ContourPolygon> ReadResult(const ClipperLib::PolyTree& tree)
{
    GS::Array<KV_ContourPolygon> result;
    for (int i = 0; i < tree.ChildCount(); ++i) {
        const ClipperLib::PolyNode& outline = *tree.Childs[i];
        if (outline.Contour.empty())
            continue;
        KV_ContourPolygon polygon;
        polygon.Push(ToRing(outline.Contour));
        for (int h = 0; h < outline.ChildCount(); ++h) {
            const ClipperLib::PolyNode& hole = *outline.Childs[h];
            if (!hole.Contour.empty())
                polygon.Push(ToRing(hole.Contour));
        }
        result.Push(std::move(polygon));
    }
    return result;
}

// One set operation under the non-zero rule for subject and clip alike. The library's success flag is
// not consulted: a failed run leaves an empty tree, which reads as no area.
GS::Array<KV_ContourPolygon> Combine(const GS::Array<KV_ContourPolygon>& subject,
                                     const GS::Array<KV_ContourPolygon>& clip, ClipperLib::ClipType operation,
                                     ClipperLib::PolyType clipRole)
{
    ClipperLib::Clipper clipper(0);
    AddPolygons(clipper, subject, ClipperLib::ptSubject);
    AddPolygons(clipper, clip, clipRole);
    ClipperLib::PolyTree tree;
    clipper.Execute(operation, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return ReadResult(tree);
}

}  // namespace

KV_PolygonClipper::KV_PolygonClipper(const GS::Array<KV_ContourPolygon>& subject) : subject(subject) {}

void KV_PolygonClipper::SetClipPolygons(const GS::Array<KV_ContourPolygon>& polygons)
{
    clip = polygons;
}

bool KV_PolygonClipper::IsClockwise(const KV_Contour& ring)
{
    const UInt32 n = ring.GetSize();
    if (n < 2)
        return false;
    // S = Σ (Z_i + Z_i+1)·(X_i+1 − X_i): minus twice the signed area for a closed ring. Summed modulo
    // 2^128, which is exact whenever S itself fits (always, for coordinates within the library's range).
    UInt128 sum = 0;
    Int128 x = ToLibraryUnits(ring[0].x);
    Int128 z = ToLibraryUnits(ring[0].z);
    for (UInt32 i = 1; i < n; ++i) {
        const Int128 nextX = ToLibraryUnits(ring[i].x);
        const Int128 nextZ = ToLibraryUnits(ring[i].z);
        sum += static_cast<UInt128>((z + nextZ) * (nextX - x));
        x = nextX;
        z = nextZ;
    }
    return static_cast<Int128>(sum) > 0;
}

KV_PolygonClipper::Path KV_PolygonClipper::ToPath(const KV_Contour& ring, bool isHole)
{
    return RingToPath<Path>(ring, isHole);
}

KV_PolygonClipper::Paths KV_PolygonClipper::ToPaths(const KV_ContourPolygon& polygon)
{
    Paths paths;
    paths.reserve(polygon.GetSize());
    for (UInt32 i = 0; i < polygon.GetSize(); ++i)
        paths.push_back(ToPath(polygon[i], i > 0));
    return paths;
}

GS::Array<KV_ContourPolygon> KV_PolygonClipper::Difference()
{
    // Taken out first, so that the clip polygons are gone afterwards whatever happens.
    const GS::Array<KV_ContourPolygon> clipPolygons = std::exchange(clip, {});
    return Combine(subject, clipPolygons, ClipperLib::ctDifference, ClipperLib::ptClip);
}

GS::Array<KV_ContourPolygon> KV_PolygonClipper::Union()
{
    const GS::Array<KV_ContourPolygon> clipPolygons = std::exchange(clip, {});
    return Combine(subject, clipPolygons, ClipperLib::ctUnion, ClipperLib::ptSubject);
}
