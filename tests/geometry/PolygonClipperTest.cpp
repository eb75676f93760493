// Polygon set operations: ring orientation in library units, the conversion of rings to library paths,
// and union and difference as the face computation reads them back (outlines with their direct holes,
// closed rings in the plane y = 0, clip polygons used once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "geometry/KV_PolygonClipper.hpp"

namespace {

using Path = KV_PolygonClipper::Path;
using Paths = KV_PolygonClipper::Paths;

struct XZ {
    double x;
    double z;
};

// A ring through the given (x, z) corners at height y, closed by repeating the first corner.
KV_Contour Ring(const std::vector<XZ>& corners, double y = 0.0)
{
    KV_Contour ring;
    for (const XZ& c : corners)
        ring.Push(KV_Vertex3D(c.x, y, c.z));
    if (!corners.empty())
        ring.Push(KV_Vertex3D(corners.front().x, y, corners.front().z));
    return ring;
}

// The axis-parallel square [x0, x1] × [z0, z1], clockwise (x right, z up) or counter-clockwise.
KV_Contour Box(double x0, double z0, double x1, double z1, bool clockwise = true, double y = 0.0)
{
    if (clockwise)
        return Ring({{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}, y);
    return Ring({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, y);
}

KV_ContourPolygon Polygon(std::vector<KV_Contour> rings)
{
    KV_ContourPolygon polygon;
    for (KV_Contour& ring : rings)
        polygon.Push(std::move(ring));
    return polygon;
}

GS::Array<KV_ContourPolygon> Set(std::vector<KV_ContourPolygon> polygons)
{
    GS::Array<KV_ContourPolygon> set;
    for (KV_ContourPolygon& polygon : polygons)
        set.Push(std::move(polygon));
    return set;
}

// The unsigned area of a closed model ring in the x-z plane.
double Area(const KV_Contour& ring)
{
    double twice = 0.0;
    for (UInt32 i = 0; i + 1 < ring.GetSize(); ++i)
        twice += ring[i].x * ring[i + 1].z - ring[i + 1].x * ring[i].z;
    return std::fabs(twice) / 2.0;
}

// The corners of a closed ring (without its closing repeat), sorted, for comparisons that do not depend
// on the library's start point and direction.
std::vector<std::pair<double, double>> Corners(const KV_Contour& ring)
{
    std::vector<std::pair<double, double>> corners;
    for (UInt32 i = 0; i + 1 < ring.GetSize(); ++i)
        corners.emplace_back(ring[i].x, ring[i].z);
    std::sort(corners.begin(), corners.end());
    return corners;
}

std::vector<std::pair<double, double>> BoxCorners(double x0, double z0, double x1, double z1)
{
    return {{x0, z0}, {x0, z1}, {x1, z0}, {x1, z1}};
}

// Every ring of every result polygon is closed and lies in the plane y = 0.
void ExpectClosedInPlaneYZero(const GS::Array<KV_ContourPolygon>& result)
{
    for (const KV_ContourPolygon& polygon : result) {
        for (const KV_Contour& ring : polygon) {
            ASSERT_GE(ring.GetSize(), 4u);
            EXPECT_EQ(ring.GetFirst().x, ring.GetLast().x);
            EXPECT_EQ(ring.GetFirst().z, ring.GetLast().z);
            for (const KV_Vertex3D& v : ring)
                EXPECT_EQ(0.0, v.y);
        }
    }
}

// The signed area of a library path: positive when counter-clockwise (X right, Y up).
double SignedArea(const Path& path)
{
    double twice = 0.0;
    for (size_t i = 0; i < path.size(); ++i) {
        const KV_PolygonClipper::IntPoint& a = path[i];
        const KV_PolygonClipper::IntPoint& b = path[(i + 1) % path.size()];
        twice += static_cast<double>(a.X) * static_cast<double>(b.Y) - static_cast<double>(b.X) * static_cast<double>(a.Y);
    }
    return twice / 2.0;
}

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- IsClockwise ---------------------------------------------------------------------------------------

struct ClockwiseCase {
    std::string name;
    KV_Contour ring;
    bool clockwise;
};

const std::vector<ClockwiseCase> kClockwiseCases = {
    {"ClockwiseSquare", Box(0, 0, 1, 1, true), true},
    {"CounterClockwiseSquare", Box(0, 0, 1, 1, false), false},
    {"ClockwiseTriangleAwayFromOrigin", Ring({{-5, 3}, {-4, 5}, {-3, 3}}), true},
    {"HeightIsIgnored", Box(0, 0, 1, 1, true, 42.0), true},
    {"ZeroAreaIsNotClockwise", Ring({{0, 0}, {1, 1}, {2, 2}}), false},
    // Every coordinate truncates to 0 library units, so the ring has no area there.
    {"AreaBelowLibraryResolutionIsNotClockwise", Box(0, 0, 0.0000005, 0.0000005, true), false},
    {"SingleVertexIsNotClockwise", [] { KV_Contour r; r.Push(KV_Vertex3D(1, 0, 1)); return r; }(), false},
    {"EmptyRingIsNotClockwise", KV_Contour(), false},
    // The sum's terms exceed 64 bits here; the orientation must still come out right.
    {"LargeClockwiseSquare", Box(-5000, -5000, 5000, 5000, true), true},
    {"LargeCounterClockwiseSquare", Box(-5000, -5000, 5000, 5000, false), false},
};

class IsClockwiseTest : public testing::TestWithParam<ClockwiseCase> {};

TEST_P(IsClockwiseTest, TellsOrientationInLibraryUnits)
{
    EXPECT_EQ(GetParam().clockwise, KV_PolygonClipper::IsClockwise(GetParam().ring));
}

INSTANTIATE_TEST_SUITE_P(PolygonClipper, IsClockwiseTest, testing::ValuesIn(kClockwiseCases),
                         CaseName<ClockwiseCase>);

TEST(PolygonClipperTables, ClockwiseTableIsNotEmpty) { EXPECT_FALSE(kClockwiseCases.empty()); }

// ---- ToPath ---------------------------------------------------------------------------------------------

struct PathCase {
    std::string name;
    KV_Contour ring;
    bool isHole;
    Path path;
};

constexpr Int64 kOne = 1000000;  // one model unit in library units

const Path kClockwiseUnitPath = {{0, 0}, {0, kOne}, {kOne, kOne}, {kOne, 0}};
const Path kCounterClockwiseUnitPath = {{0, 0}, {kOne, 0}, {kOne, kOne}, {0, kOne}};

// The four rows of the orientation rule, then which end vertex each order leaves out (seen on a ring
// whose ends differ), then the degenerate ring.
const std::vector<PathCase> kPathCases = {
    {"ClockwiseOuterKept", Box(0, 0, 1, 1, true), false, kClockwiseUnitPath},
    {"CounterClockwiseHoleKept", Box(0, 0, 1, 1, false), true, kCounterClockwiseUnitPath},
    {"CounterClockwiseOuterReversed", Box(0, 0, 1, 1, false), false, kClockwiseUnitPath},
    {"ClockwiseHoleReversed", Box(0, 0, 1, 1, true), true, kCounterClockwiseUnitPath},
    {"KeptOrderLeavesOutLastVertex",
     [] {
         KV_Contour r = Box(0, 0, 1, 1, true);
         r.GetLast().x = 0.5;  // ends differ only to show which one is taken
         return r;
     }(),
     false, kClockwiseUnitPath},
    {"ReversedOrderLeavesOutFirstVertex",
     [] {
         KV_Contour r = Box(0, 0, 1, 1, false);
         r.GetFirst().x = 0.5;
         return r;
     }(),
     false, kClockwiseUnitPath},
    {"SingleVertexGivesEmptyPath", [] { KV_Contour r; r.Push(KV_Vertex3D(1, 0, 1)); return r; }(), false, {}},
    {"EmptyRingGivesEmptyPath", KV_Contour(), true, {}},
};

class ToPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ToPathTest, OrientsAndDropsOneEndVertex)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(c.path, KV_PolygonClipper::ToPath(c.ring, c.isHole));
}

INSTANTIATE_TEST_SUITE_P(PolygonClipper, ToPathTest, testing::ValuesIn(kPathCases), CaseName<PathCase>);

TEST(PolygonClipperTables, PathTableIsNotEmpty) { EXPECT_FALSE(kPathCases.empty()); }

TEST(ToPath, TruncatesTowardZeroInMillionths)
{
    // Clockwise, so the path keeps the listed order.
    const KV_Contour ring = Ring({{1.2345678, -0.0000015}, {-3.0000004, 1.0}, {-0.0000015, 2.9999999}});
    const Path path = KV_PolygonClipper::ToPath(ring, false);
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ((KV_PolygonClipper::IntPoint{1234567, -1}), path[0]);
    EXPECT_EQ((KV_PolygonClipper::IntPoint{-3000000, 1000000}), path[1]);
    EXPECT_EQ((KV_PolygonClipper::IntPoint{-1, 2999999}), path[2]);
}

TEST(ToPath, SaturatesCoordinatesOutsideTheLibraryRange)
{
    constexpr Int64 kLibraryLimit = 0x3FFFFFFFFFFFFFFFLL;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KV_Contour ring = Ring({{1e20, 0}, {nan, 1}, {0, -1e20}});
    const Path path = KV_PolygonClipper::ToPath(ring, false);
    ASSERT_EQ(3u, path.size());
    std::vector<Int64> xs, ys;
    for (const auto& p : path) {
        xs.push_back(p.X);
        ys.push_back(p.Y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ((std::vector<Int64>{0, 0, kLibraryLimit}), xs);
    EXPECT_EQ((std::vector<Int64>{-kLibraryLimit, 0, kOne}), ys);
}

TEST(ToPaths, OuterClockwiseThenHolesCounterClockwiseInOrder)
{
    // The outer ring and the first hole are listed the wrong way round; the second hole the right way.
    const KV_ContourPolygon polygon =
        Polygon({Box(0, 0, 10, 10, false), Box(1, 1, 2, 2, true), Box(5, 5, 8, 9, false)});
    const Paths paths = KV_PolygonClipper::ToPaths(polygon);
    ASSERT_EQ(3u, paths.size());
    EXPECT_DOUBLE_EQ(-100.0 * kOne * kOne, SignedArea(paths[0]));
    EXPECT_DOUBLE_EQ(1.0 * kOne * kOne, SignedArea(paths[1]));
    EXPECT_DOUBLE_EQ(12.0 * kOne * kOne, SignedArea(paths[2]));
}

// ---- Union and Difference -------------------------------------------------------------------------

TEST(PolygonClipperUnion, OverlappingSquaresBecomeOneOutline)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 2, 2)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(1, 1, 3, 3, false)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(1u, result[0].GetSize());
    EXPECT_EQ(9u, result[0][0].GetSize());  // eight corners and the closing repeat
    EXPECT_DOUBLE_EQ(7.0, Area(result[0][0]));
    ExpectClosedInPlaneYZero(result);
}

TEST(PolygonClipperDifference, InnerSquareBecomesHole)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 10, 10)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(2, 2, 8, 8)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Difference();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(2u, result[0].GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 10, 10), Corners(result[0][0]));
    EXPECT_EQ(BoxCorners(2, 2, 8, 8), Corners(result[0][1]));
    ExpectClosedInPlaneYZero(result);
}

TEST(PolygonClipperUnion, IslandInsideHoleIsLeftOut)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 10, 10), Box(2, 2, 8, 8)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(4, 4, 6, 6)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(2u, result[0].GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 10, 10), Corners(result[0][0]));
    EXPECT_EQ(BoxCorners(2, 2, 8, 8), Corners(result[0][1]));
}

TEST(PolygonClipperUnion, HoleSubtractsWhateverItsListedOrientation)
{
    // Outer ring listed counter-clockwise, hole clockwise: both the wrong way round for the library.
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 10, 4, false), Box(1, 1, 3, 3, true)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(2u, result[0].GetSize());
    EXPECT_DOUBLE_EQ(40.0, Area(result[0][0]));
    EXPECT_DOUBLE_EQ(4.0, Area(result[0][1]));
}

TEST(PolygonClipperUnion, OutputLiesInPlaneYZeroWhateverTheInputHeight)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 3, 2, true, 3.7)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(3, 0, 5, 2, true, -1.25)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(1u, result.GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 5, 2), Corners(result[0][0]));
    ExpectClosedInPlaneYZero(result);
}

TEST(PolygonClipperUnion, CoordinatesComeBackInMillionths)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(-0.0000015, 0, 1.2345678, 1)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(1u, result.GetSize());
    EXPECT_EQ(BoxCorners(-0.000001, 0, 1.234567, 1), Corners(result[0][0]));
}

TEST(PolygonClipperUnion, SeparatePolygonsStaySeparate)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 1, 1)}), Polygon({Box(2, 0, 3, 1)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(5, 0, 6, 1)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Union();
    ASSERT_EQ(3u, result.GetSize());
    for (const KV_ContourPolygon& polygon : result) {
        ASSERT_EQ(1u, polygon.GetSize());
        EXPECT_DOUBLE_EQ(1.0, Area(polygon[0]));
    }
}

TEST(PolygonClipperDifference, OverlappingSubjectsCountOnceAndClipHoleKeepsItsArea)
{
    // Two overlapping subjects (non-zero: one area) minus a clip frame whose hole protects the middle.
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 6, 6)}), Polygon({Box(4, 0, 10, 6)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(-1, -1, 11, 7), Box(3, 1, 7, 5)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Difference();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(1u, result[0].GetSize());
    EXPECT_EQ(BoxCorners(3, 1, 7, 5), Corners(result[0][0]));
}

TEST(PolygonClipperDifference, ClipCoveringEverythingLeavesNothing)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 2, 2)})}));
    clipper.SetClipPolygons(Set({Polygon({Box(-1, -1, 3, 3)})}));
    EXPECT_EQ(0u, clipper.Difference().GetSize());
}

TEST(PolygonClipperDifference, ClipPolygonsAreUsedOnceAndSubjectIsKept)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 10, 10)})}));
    const GS::Array<KV_ContourPolygon> clip = Set({Polygon({Box(2, 2, 8, 8)})});

    clipper.SetClipPolygons(clip);
    ASSERT_EQ(2u, clipper.Difference()[0].GetSize());

    // No clip polygons now: the subject comes back whole.
    const GS::Array<KV_ContourPolygon> again = clipper.Difference();
    ASSERT_EQ(1u, again.GetSize());
    ASSERT_EQ(1u, again[0].GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 10, 10), Corners(again[0][0]));

    // The same holds after a Union, and the clip polygons can be set again.
    clipper.SetClipPolygons(Set({Polygon({Box(10, 0, 12, 10)})}));
    EXPECT_EQ(BoxCorners(0, 0, 12, 10), Corners(clipper.Union()[0][0]));
    EXPECT_EQ(BoxCorners(0, 0, 10, 10), Corners(clipper.Union()[0][0]));
    clipper.SetClipPolygons(clip);
    EXPECT_EQ(2u, clipper.Difference()[0].GetSize());
}

TEST(PolygonClipperDifference, WithoutClipNormalisesSubject)
{
    KV_PolygonClipper clipper(Set({Polygon({Box(0, 0, 4, 2)}), Polygon({Box(2, 0, 6, 2, false)})}));
    const GS::Array<KV_ContourPolygon> result = clipper.Difference();
    ASSERT_EQ(1u, result.GetSize());
    ASSERT_EQ(1u, result[0].GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 6, 2), Corners(result[0][0]));
}

TEST(PolygonClipper, EmptySetsGiveEmptyResults)
{
    KV_PolygonClipper empty{GS::Array<KV_ContourPolygon>()};
    EXPECT_EQ(0u, empty.Union().GetSize());
    EXPECT_EQ(0u, empty.Difference().GetSize());

    // An empty subject minus something is still nothing; united with something it is that something.
    empty.SetClipPolygons(Set({Polygon({Box(0, 0, 1, 1)})}));
    EXPECT_EQ(0u, empty.Difference().GetSize());
    empty.SetClipPolygons(Set({Polygon({Box(0, 0, 1, 1)})}));
    const GS::Array<KV_ContourPolygon> united = empty.Union();
    ASSERT_EQ(1u, united.GetSize());
    EXPECT_EQ(BoxCorners(0, 0, 1, 1), Corners(united[0][0]));
}

}  // namespace
