// Tile polygons: ring area and reversal, moving and turning, arcs split into chords, a slab's host
// polygon read into counter-clockwise rings about its first coordinate, and face records split into
// outline and holes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "ACAPI/ElementExtraData.hpp"
#include "GS/Handle.hpp"
#include "tiles/TilePolygon.hpp"
#include "tiles/TileRecord.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

using Ring = TilePolygon::Ring;

// The name becomes part of the test's name, so within a table it must be unique and made of
// letters, digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The sizes are compared first, which keeps ring[i] within bounds below. The result carries the
// first point that differs, so a failure says where the rings part.
testing::AssertionResult RingIs(const Ring& ring, std::initializer_list<API_Coord> expected)
{
    if (ring.GetSize() != expected.size())
        return testing::AssertionFailure() << "ring has " << ring.GetSize() << " points, expected " << expected.size();
    UInt32 i = 0;
    for (const API_Coord& e : expected) {
        if (std::fabs(ring[i].x - e.x) > kEps || std::fabs(ring[i].y - e.y) > kEps)
            return testing::AssertionFailure() << "point " << i << " is (" << ring[i].x << ", " << ring[i].y
                                               << "), expected (" << e.x << ", " << e.y << ")";
        ++i;
    }
    return testing::AssertionSuccess();
}

// A slab polygon in the host's handle form, numbered from 1; released with the object.
class HostPolygon {
public:
    // coords without the unused entry 0; ends without the leading 0.
    HostPolygon(std::initializer_list<API_Coord> coords, std::initializer_list<Int32> ends,
                std::initializer_list<API_PolygonArc> arcs = {})
    {
        // Clearing the record leaves the arcs handle null when no arcs are given.
        std::memset(&extra, 0, sizeof extra);
        // Coordinates are numbered from 1, so a filler takes entry 0 and the first coordinate
        // passed in becomes number 1.
        std::vector<API_Coord> c = {{0, 0}};
        c.insert(c.end(), coords);
        // With the leading 0, a contour runs from the entry before it plus 1 up to its own entry:
        // ends of 5 and 10 become 0, 5, 10 and mean coordinates 1 to 5 and 6 to 10.
        std::vector<Int32> e = {0};
        e.insert(e.end(), ends);
        extra.coords = Make(c);
        extra.contourEnds = Make(e);
        if (arcs.size() > 0)
            extra.arcs = Make(std::vector<API_PolygonArc>(arcs));
    }
    ~HostPolygon()
    {
        BMKillHandle(&extra.coords);
        BMKillHandle(&extra.contourEnds);
        BMKillHandle(&extra.arcs);
    }
    // The destructor releases the handles, so a copy would release them a second time.
    HostPolygon(const HostPolygon&) = delete;
    HostPolygon& operator=(const HostPolygon&) = delete;

    API_ElementExtraData extra;

private:
    // The items are never empty: both coordinate and end lists start with an entry of their own,
    // and arcs are made into a handle only when there are some.
    template <typename T>
    static GSHandle Make(const std::vector<T>& items)
    {
        GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), "TilePolygonTest");
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
        return h;
    }
};

// Every test here must give back what it allocated.
class TilePolygonTest : public testing::Test {
protected:
    // The count is taken when the fixture is built, before the test body runs. The body's
    // HostPolygon objects are gone by the time this runs, so a difference means that a handle was
    // left behind.
    void TearDown() override { EXPECT_EQ(liveBefore, GS::GetLiveHandleCount()); }
    UInt32 liveBefore = GS::GetLiveHandleCount();
};

// ---- SignedArea and Reverse -------------------------------------------------------------------------

struct AreaCase {
    std::string name;
    Ring ring;
    // Positive for a counter-clockwise ring, negative for a clockwise one.
    double area;
};

// Lets a failure show the case by its name instead of a dump of its bytes.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

// The triangle has legs of 4 and 3 along the axes, so its area is 6 wherever it lies. A repeated
// closing point adds an edge of length zero and must not change the sum.
const std::vector<AreaCase> kAreaCases = {
    {"CounterClockwiseSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0},
    {"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1.0},
    {"ClosingRepeatChangesNothing", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0},
    {"OffsetTriangle", {{2, 3}, {6, 3}, {2, 6}}, 6.0},
    {"OnePoint", {{4, 5}}, 0.0},
    {"Empty", {}, 0.0},
};

class SignedAreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(SignedAreaTest, GivesSignedArea) { EXPECT_NEAR(GetParam().area, TilePolygon::SignedArea(GetParam().ring), kEps); }

INSTANTIATE_TEST_SUITE_P(TilePolygon, SignedAreaTest, testing::ValuesIn(kAreaCases), CaseName<AreaCase>);

struct ReverseCase {
    std::string name;
    Ring ring;
    Ring reversed;
};

void PrintTo(const ReverseCase& c, std::ostream* os) { *os << c.name; }

// The first point stays and the others change places from both ends. Five points swap 1 with 4 and
// 2 with 3; four points swap 1 with 3 and leave 2 alone, so both an even and an odd number of
// moved points are covered.
const std::vector<ReverseCase> kReverseCases = {
    {"FivePoints", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
    {"FourPoints", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}, {2, 0}, {1, 0}}},
    {"ThreePoints", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}, {1, 0}}},
    {"TwoPointsStay", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    {"OnePointStays", {{7, 7}}, {{7, 7}}},
    {"EmptyStays", {}, {}},
};

class ReverseTest : public testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseTest, RunsTheOtherWayFromTheSameFirstPoint)
{
    Ring ring = GetParam().ring;
    TilePolygon::Reverse(ring);
    // The loop indexes both rings by one counter, so a different size has to end the test here.
    ASSERT_EQ(GetParam().reversed.GetSize(), ring.GetSize());
    for (UInt32 i = 0; i < ring.GetSize(); ++i) {
        // Reversing moves points without computing anything, so the values are compared exactly.
        EXPECT_EQ(GetParam().reversed[i].x, ring[i].x) << "point " << i;
        EXPECT_EQ(GetParam().reversed[i].y, ring[i].y) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TilePolygon, ReverseTest, testing::ValuesIn(kReverseCases), CaseName<ReverseCase>);

// A parameterised suite over an empty table has no cases to run and so nothing to fail; this test
// makes an emptied table visible.
TEST(TilePolygonTables, AreNotEmpty)
{
    EXPECT_FALSE(kAreaCases.empty());
    EXPECT_FALSE(kReverseCases.empty());
}

TEST(TilePolygon, ReversedClockwiseRingIsCounterClockwise)
{
    // A clockwise rectangle of 3 by 2, whose signed area of -6 must become +6.
    Ring ring = {{0, 0}, {0, 2}, {3, 2}, {3, 0}};
    TilePolygon::Reverse(ring);
    EXPECT_NEAR(6.0, TilePolygon::SignedArea(ring), kEps);
}

// ---- Building, moving, turning ----------------------------------------------------------------------

TEST(TilePolygon, NewPolygonSplitsCirclesIntoSixtyFourAndIsEmpty)
{
    const TilePolygon polygon;
    // The arc tests below leave this default in place, and their counts of 15 and 31 inner points
    // follow from it.
    EXPECT_EQ(64, polygon.segmentsPerCircle);
    EXPECT_EQ(0u, polygon.GetOutlineCount());
    EXPECT_EQ(0u, polygon.GetHoleCount());
}

TEST(TilePolygon, GettersReadWhatWasAddedAndHolesAreCopies)
{
    TilePolygon polygon;
    polygon.AppendOutlinePoint({1, 2});
    polygon.AppendOutlinePoint({3, 4});
    Ring hole = {{5, 6}, {7, 8}, {9, 10}};
    polygon.AddHole(hole);
    // Emptying the source after it was added shows whether the polygon kept its own points: hole 0
    // must still have three.
    hole.Clear();
    polygon.AddHole({{0, 1}});

    EXPECT_EQ(2u, polygon.GetOutlineCount());
    EXPECT_EQ(3.0, polygon.GetOutlinePoint(1).x);
    EXPECT_EQ(4.0, polygon.GetOutlinePoint(1).y);
    ASSERT_EQ(2u, polygon.GetHoleCount());
    EXPECT_EQ(3u, polygon.GetHolePointCount(0));
    EXPECT_EQ(1u, polygon.GetHolePointCount(1));
    EXPECT_EQ(9.0, polygon.GetHolePoint(0, 2).x);
    EXPECT_EQ(10.0, polygon.GetHolePoint(0, 2).y);
}

// The second step starts from the result of the first: (1, 0) moves to (0, 2) and then turns to
// (-2, 0). Turning first would give (-1, 3) in the end. The two holes differ in size, so a step
// that skips one of them or stops early shows up.
TEST(TilePolygon, TranslateAndRotateMoveOutlineAndEveryHole)
{
    TilePolygon polygon;
    polygon.outline = {{1, 0}, {2, 0}, {2, 1}};
    polygon.AddHole({{1.5, 0.25}, {1.75, 0.5}});
    polygon.AddHole({{1.25, 0.5}});

    polygon.Translate(-1, 2);
    EXPECT_TRUE(RingIs(polygon.outline, {{0, 2}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(RingIs(polygon.holes[0], {{0.5, 2.25}, {0.75, 2.5}}));
    EXPECT_TRUE(RingIs(polygon.holes[1], {{0.25, 2.5}}));

    polygon.Rotate(kPi / 2);  // counter-clockwise about (0, 0): (x, y) -> (-y, x)
    EXPECT_TRUE(RingIs(polygon.outline, {{-2, 0}, {-2, 1}, {-3, 1}}));
    EXPECT_TRUE(RingIs(polygon.holes[0], {{-2.25, 0.5}, {-2.5, 0.75}}));
    EXPECT_TRUE(RingIs(polygon.holes[1], {{-2.5, 0.25}}));
}

// ---- AppendContour ----------------------------------------------------------------------------------

// An edge from (1, 0) to (0, 1) with the given arc: corners 1, 2 and 3 of a closed triangle.
struct ArcCase {
    std::string name;
    // In radians; a positive angle turns counter-clockwise from the first corner to the second.
    double angle;
    // Points expected strictly between the two ends of the arc.
    UInt32 innerPoints;
    API_Coord centre;  // of the arc, when it has inner points
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

// With 64 segments to a circle, a quarter takes 16 chords and so 15 inner points, and a half takes
// 32 chords and 31. An angle of 0.01 is less than one segment, 2 pi / 64 or about 0.098, so its
// ends are joined directly. Turning the quarter the other way moves its centre across the chord,
// from (0, 0) to (1, 1).
const std::vector<ArcCase> kArcCases = {
    {"QuarterCounterClockwise", kPi / 2, 15, {0, 0}},
    {"QuarterClockwise", -kPi / 2, 15, {1, 1}},
    {"HalfCircle", kPi, 31, {0.5, 0.5}},
    {"SmallArcIsOneChord", 0.01, 0, {0, 0}},
    {"FlatArcStaysStraight", 1e-6, 0, {0, 0}},
};

// Built on the fixture so that the handle count is checked for each case too. WithParamInterface
// adds the parameter alone, where TestWithParam would bring in a second testing::Test base.
class AppendContourArcTest : public TilePolygonTest, public testing::WithParamInterface<ArcCase> {};

TEST_P(AppendContourArcTest, SplitsTheArcAtEqualAngularSteps)
{
    const ArcCase& c = GetParam();
    // Coordinate 4 repeats coordinate 1 to close the triangle, and the arc runs from coordinate 1
    // to coordinate 2.
    const HostPolygon host({{1, 0}, {0, 1}, {0, 0}, {1, 0}}, {4}, {{1, 2, c.angle}});
    const TilePolygon polygon;
    Ring ring;
    polygon.AppendContour(host.extra.coords, 1, 4, host.extra.arcs, ring);

    // The closing repeat is left out, so three corners remain beside the inner points. The
    // positions read below depend on this count.
    ASSERT_EQ(3 + c.innerPoints, ring.GetSize());
    EXPECT_TRUE(RingIs(Ring{ring[0]}, {{1, 0}}));
    EXPECT_TRUE(RingIs(Ring{ring[1 + c.innerPoints]}, {{0, 1}}));
    EXPECT_TRUE(RingIs(Ring{ring[2 + c.innerPoints]}, {{0, 0}}));
    // The inner points cut the arc into one more step than there are points: 15 of them make 16
    // steps of pi / 32 for a quarter circle.
    const double step = c.angle / (c.innerPoints + 1);
    for (UInt32 s = 1; s <= c.innerPoints; ++s) {
        SCOPED_TRACE(s);
        const API_Coord& p = ring[s];
        // The first corner lies on the arc, so its distance from the centre is the radius that the
        // inner points must share.
        const double radius = std::hypot(1 - c.centre.x, 0 - c.centre.y);
        EXPECT_NEAR(radius, std::hypot(p.x - c.centre.x, p.y - c.centre.y), kEps);
        // Each inner point lies one step further round the centre than the one before.
        const API_Coord& before = ring[s - 1];
        // A clockwise arc has a negative step, so this checks the direction as well as the size.
        // Angles from atan2 jump by a full turn at pi; the remainder below takes out whole turns,
        // so a step across that jump would still compare equal.
        const double turned =
            std::atan2(p.y - c.centre.y, p.x - c.centre.x) - std::atan2(before.y - c.centre.y, before.x - c.centre.x);
        EXPECT_NEAR(std::remainder(step - turned, 2 * kPi), 0.0, kEps);
    }
}

INSTANTIATE_TEST_SUITE_P(TilePolygon, AppendContourArcTest, testing::ValuesIn(kArcCases), CaseName<ArcCase>);

TEST(TilePolygonTables, ArcTableIsNotEmpty) { EXPECT_FALSE(kArcCases.empty()); }

TEST_F(TilePolygonTest, AppendContourUsesOnlyTheFirstArcOfACoordinate)
{
    // Both arcs begin at coordinate 1; the half circle listed second is ignored.
    const HostPolygon host({{1, 0}, {0, 1}, {0, 0}, {1, 0}}, {4}, {{1, 2, kPi / 2}, {1, 2, kPi}});
    const TilePolygon polygon;
    Ring ring;
    polygon.AppendContour(host.extra.coords, 1, 4, host.extra.arcs, ring);
    // Three corners and the 15 inner points of the quarter circle; the half circle would give 31
    // inner points instead.
    EXPECT_EQ(3u + 15u, ring.GetSize());
}

TEST_F(TilePolygonTest, AppendContourSplitsArcsOnSeveralEdgesAndHonoursSegmentsPerCircle)
{
    // A unit square whose edges 1 -> 2 and 3 -> 4 bulge by a quarter circle.
    const HostPolygon host({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {{3, 4, -kPi / 2}, {1, 2, kPi / 2}});
    TilePolygon polygon;
    polygon.segmentsPerCircle = 8;  // a quarter circle becomes 2 chords: 1 inner point
    Ring ring;
    polygon.AppendContour(host.extra.coords, 1, 5, host.extra.arcs, ring);
    ASSERT_EQ(6u, ring.GetSize());
    // Both arcs have the radius sqrt(0.5), about 0.707. The first turns about (0.5, 0.5) and its
    // middle lies below the square at y = 0.5 - r, about -0.207. The second has a negative angle
    // and turns about (0.5, 1.5), so its middle dips into the square at y = 1.5 - r, about 0.793.
    const double r = std::sqrt(0.5);
    EXPECT_TRUE(RingIs(ring, {{0, 0}, {0.5, 0.5 - r}, {1, 0}, {1, 1}, {0.5, 1.5 - r}, {0, 1}}));
}

TEST_F(TilePolygonTest, AppendContourAppendsNothingUnlessFirstIsBelowEnd)
{
    const HostPolygon host({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {4});
    const TilePolygon polygon;
    // The point already there must survive, since the contour is added to the ring and does not
    // replace it.
    Ring ring = {{9, 9}};
    polygon.AppendContour(host.extra.coords, 4, 4, host.extra.arcs, ring);
    polygon.AppendContour(host.extra.coords, 4, 2, host.extra.arcs, ring);
    EXPECT_TRUE(RingIs(ring, {{9, 9}}));
}

TEST_F(TilePolygonTest, AppendContourNeverReadsOutsideTheCoordinates)
{
    // The contour claims coordinates up to 9 and an arc ends at 40: only what the list holds is read.
    const HostPolygon host({{0, 0}, {1, 0}, {1, 1}}, {9}, {{2, 40, kPi / 2}});
    const TilePolygon polygon;
    Ring ring;
    polygon.AppendContour(host.extra.coords, 1, 9, host.extra.arcs, ring);
    EXPECT_TRUE(RingIs(ring, {{0, 0}, {1, 0}, {1, 1}}));

    Ring none;
    // This range ends before coordinate 1, so there is nothing to append; entry 0 is a filler and
    // must not turn up as a point.
    polygon.AppendContour(host.extra.coords, -3, 0, host.extra.arcs, none);
    EXPECT_EQ(0u, none.GetSize());
}

// ---- FromHostPolygon --------------------------------------------------------------------------------

TEST_F(TilePolygonTest, RectangleGivesFourPointsAboutItsFirstCoordinate)
{
    const HostPolygon host({{2, 3}, {6, 3}, {6, 5}, {2, 5}, {2, 3}}, {5});
    TilePolygon polygon;
    polygon.FromHostPolygon(host.extra);
    // The first coordinate (2, 3) is subtracted from the others, so (6, 5) becomes (4, 2), and the
    // fifth, which repeats the first, is dropped.
    EXPECT_TRUE(RingIs(polygon.outline, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
    EXPECT_EQ(0u, polygon.GetHoleCount());
}

TEST_F(TilePolygonTest, ClockwiseOutlineAndHoleComeOutCounterClockwiseFromTheSameFirstPoint)
{
    // Outline clockwise; hole 1 counter-clockwise (stays), hole 2 clockwise (reversed).
    const HostPolygon host({{1, 1}, {1, 11}, {11, 11}, {11, 1}, {1, 1},   // 1..5
                            {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2},       // 6..10
                            {6, 6}, {6, 8}, {8, 8}, {8, 6}, {6, 6}},      // 11..15
                           {5, 10, 15});
    TilePolygon polygon;
    polygon.FromHostPolygon(host.extra);

    // The reversed outline keeps (1, 1) as its first point, now (0, 0), and goes on with (11, 1),
    // now (10, 0).
    EXPECT_TRUE(RingIs(polygon.outline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    ASSERT_EQ(2u, polygon.GetHoleCount());
    // Holes are measured from the first coordinate of the outline, not from their own: (2, 2)
    // becomes (1, 1). Otherwise they would lose their place within the outline.
    EXPECT_TRUE(RingIs(polygon.holes[0], {{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
    EXPECT_TRUE(RingIs(polygon.holes[1], {{5, 5}, {7, 5}, {7, 7}, {5, 7}}));
    EXPECT_GT(TilePolygon::SignedArea(polygon.outline), 0.0);
    for (const Ring& hole : polygon.holes)
        EXPECT_GT(TilePolygon::SignedArea(hole), 0.0);
}

TEST_F(TilePolygonTest, ArcOfTheOutlineIsSplitIntoChords)
{
    // A quarter disc: (0, 0) -> (2, 0), then the arc to (0, 2) about the first corner, then back.
    const HostPolygon host({{5, 5}, {7, 5}, {5, 7}, {5, 5}}, {4}, {{2, 3, kPi / 2}});
    TilePolygon polygon;
    polygon.FromHostPolygon(host.extra);
    ASSERT_EQ(3u + 15u, polygon.GetOutlineCount());
    EXPECT_TRUE(RingIs(Ring{polygon.GetOutlinePoint(0), polygon.GetOutlinePoint(1)}, {{0, 0}, {2, 0}}));
    // The arc starts at point 1 and its 15 inner points are 2 to 16, which puts its end at 17.
    EXPECT_TRUE(RingIs(Ring{polygon.GetOutlinePoint(17)}, {{0, 2}}));
    // Point 1 is the start of the arc and the others are its inner points; all lie at the radius 2
    // about the first corner, which is now (0, 0).
    for (UInt32 i = 1; i <= 16; ++i) {
        const API_Coord p = polygon.GetOutlinePoint(i);
        EXPECT_NEAR(2.0, std::hypot(p.x, p.y), kEps) << "point " << i;
    }
    EXPECT_GT(TilePolygon::SignedArea(polygon.outline), 0.0);
}

TEST_F(TilePolygonTest, RefillReplacesPreviousRings)
{
    const HostPolygon host({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {4});
    TilePolygon polygon;
    // Rings left from earlier use, which would show up beside the new ones if the polygon were not
    // emptied first.
    polygon.outline = {{9, 9}};
    polygon.AddHole({{8, 8}});
    polygon.FromHostPolygon(host.extra);
    EXPECT_TRUE(RingIs(polygon.outline, {{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(0u, polygon.GetHoleCount());
}

TEST_F(TilePolygonTest, ExtraDataWithoutAContourGivesAnEmptyPolygon)
{
    API_ElementExtraData extra;
    // In a cleared record the coordinate and contour handles are null, so there is no first
    // coordinate to measure from. The old outline point must be gone even then.
    std::memset(&extra, 0, sizeof extra);
    TilePolygon polygon;
    polygon.outline = {{9, 9}};
    polygon.FromHostPolygon(extra);
    EXPECT_EQ(0u, polygon.GetOutlineCount());
    EXPECT_EQ(0u, polygon.GetHoleCount());
}

// ---- BuildTilePolygons ------------------------------------------------------------------------------

TileRecord RecordOf(std::initializer_list<Ring> contours)
{
    TileRecord record;
    for (const Ring& contour : contours) {
        for (const API_Coord& p : contour) {
            record.points.Push(p);
            record.pointStatus.Push(TilePointInside);
        }
        // The last point was pushed as inside and is now marked as the end: five points give four
        // inside marks and one end mark. A contour passed in therefore needs at least one point.
        record.pointStatus.GetLast() = TilePointContourEnd;
    }
    return record;
}

// These rings carry their closing repeat. The outer one runs counter-clockwise and both holes
// clockwise, so a change of direction or of starting point would be seen in the results.
const Ring kOuter = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
const Ring kHole1 = {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}};
const Ring kHole2 = {{3, 1}, {3, 2}, {3.5, 1}, {3, 1}};

TEST(BuildTilePolygons, EmptyListGivesNoPolygon) { EXPECT_EQ(0u, BuildTilePolygons({}).GetSize()); }

TEST(BuildTilePolygons, RectangleGivesFivePointOutlineWithoutHole)
{
    const GS::Array<TilePolygon> polygons = BuildTilePolygons({RecordOf({kOuter})});
    ASSERT_EQ(1u, polygons.GetSize());
    EXPECT_EQ(64, polygons[0].segmentsPerCircle);
    EXPECT_TRUE(RingIs(polygons[0].outline, {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
    EXPECT_EQ(0u, polygons[0].GetHoleCount());
}

TEST(BuildTilePolygons, FurtherContoursBecomeHolesWithTheirClosingRepeat)
{
    // The second record starts with a ring that is a hole in the first, and it must come out as an
    // outline: the place within the record decides, not the shape or direction. The third shows
    // that holes do not carry over from one record to the next.
    const GS::Array<TilePolygon> polygons =
        BuildTilePolygons({RecordOf({kOuter, kHole1, kHole2}), RecordOf({kHole2}), RecordOf({kOuter, kHole1})});
    ASSERT_EQ(3u, polygons.GetSize());

    EXPECT_TRUE(RingIs(polygons[0].outline, {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
    ASSERT_EQ(2u, polygons[0].GetHoleCount());
    // The points come out in their clockwise order, unmoved and with the closing repeat, unlike
    // the rings that FromHostPolygon makes.
    EXPECT_TRUE(RingIs(polygons[0].holes[0], {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}));
    EXPECT_TRUE(RingIs(polygons[0].holes[1], {{3, 1}, {3, 2}, {3.5, 1}, {3, 1}}));

    EXPECT_TRUE(RingIs(polygons[1].outline, {{3, 1}, {3, 2}, {3.5, 1}, {3, 1}}));
    EXPECT_EQ(0u, polygons[1].GetHoleCount());

    EXPECT_EQ(5u, polygons[2].GetOutlineCount());
    ASSERT_EQ(1u, polygons[2].GetHoleCount());
    EXPECT_EQ(5u, polygons[2].GetHolePointCount(0));
}

TEST(BuildTilePolygons, AnyStatusOtherThanInsideEndsAContourAndUnclosedPointsAreDropped)
{
    TileRecord record;
    record.points = {{0, 0}, {1, 0}, {0, 1}, {2, 2}, {3, 2}, {2, 3}, {7, 7}, {8, 8}};
    // The 0 closes the first contour at the third point and the 2 closes the second at the sixth.
    // The last two points have no end mark after them, so they belong to no ring and neither
    // extend the hole nor form another.
    record.pointStatus = {1, 1, 0, 1, 1, 2, 1, 1};
    const GS::Array<TilePolygon> polygons = BuildTilePolygons({record});
    ASSERT_EQ(1u, polygons.GetSize());
    EXPECT_TRUE(RingIs(polygons[0].outline, {{0, 0}, {1, 0}, {0, 1}}));
    ASSERT_EQ(1u, polygons[0].GetHoleCount());
    EXPECT_TRUE(RingIs(polygons[0].holes[0], {{2, 2}, {3, 2}, {2, 3}}));
}

// Points after the last end mark are dropped, but when there is no end mark at all they are kept
// as the outline; otherwise the whole face would be lost.
TEST(BuildTilePolygons, RecordWithoutAnEndMarkIsAllOutline)
{
    TileRecord record;
    record.points = {{0, 0}, {1, 0}, {0, 1}};
    record.pointStatus = {1, 1};  // one status short: the point without one counts as inside
    const GS::Array<TilePolygon> polygons = BuildTilePolygons({record});
    ASSERT_EQ(1u, polygons.GetSize());
    EXPECT_TRUE(RingIs(polygons[0].outline, {{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(0u, polygons[0].GetHoleCount());
}

}  // namespace
