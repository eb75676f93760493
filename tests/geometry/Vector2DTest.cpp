// 2D vector functions: arc centres, perpendicular feet and their axis shortcuts, the one-sided clipping
// of a projected segment, the quantised angle, the parallel test and the basic vector arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/Vector2D.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Results that go through trigonometry are compared up to rounding; the rest are exact by construction
// but compared the same way for uniformity.
constexpr double kEps = 1e-9;

// The expected value comes first, so a failure message labels the two sides correctly. The
// tolerance is absolute and applies to each component, and a NaN on either side fails, because no
// comparison with NaN holds.
void ExpectCoordNear(const API_Coord& expected, const API_Coord& actual)
{
    EXPECT_NEAR(expected.x, actual.x, kEps);
    EXPECT_NEAR(expected.y, actual.y, kEps);
}

// Serves each case struct in this file, since each has a name member. GoogleTest accepts only
// letters, digits and underscores here and wants names unique within a suite, so a new row must
// follow both rules.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- ArcCenter ---------------------------------------------------------------------------------------

struct ArcCenterCase {
    std::string name;
    API_Coord p1;
    API_Coord p2;
    double angle;
    // The return value expected from ArcCenter. When it is false the center column is still
    // compared, so it must hold what the function writes for a flat arc, here (0, 0).
    bool hasCenter;
    API_Coord center;
};

// The centre lies on the chord's perpendicular bisector, half the chord divided by tan(angle / 2)
// to the left of p1 to p2. For (2, 3) to (6, 3) and a quarter turn that is 2 / 1 above the
// midpoint (4, 3), giving (4, 5). A negative angle, or one past a half circle, makes the tangent
// negative and moves the centre to the right. The nearly half circle would exactly lie about
// 1.8e-5 off the midpoint, far more than kEps, so that row passes only if such angles snap to the
// midpoint.
const std::vector<ArcCenterCase> kArcCenterCases = {
    {"QuarterCounterClockwise", {1, 0}, {0, 1}, kPi / 2, true, {0, 0}},
    {"QuarterClockwise", {1, 0}, {0, 1}, -kPi / 2, true, {1, 1}},
    {"HalfCircleGivesMidpoint", {1, 0}, {0, 1}, kPi, true, {0.5, 0.5}},
    {"NegativeHalfCircleGivesMidpoint", {1, 0}, {0, 1}, -kPi, true, {0.5, 0.5}},
    {"NearlyHalfCircleGivesMidpoint", {1, 0}, {0, 1}, kPi - 0.5e-4, true, {0.5, 0.5}},
    {"ThreeQuartersCentreRightOfChord", {1, 0}, {0, 1}, 3 * kPi / 2, true, {1, 1}},
    {"FlatArcHasNoCentre", {1, 0}, {0, 1}, 1e-6, false, {0, 0}},
    {"NegativeFlatArcHasNoCentre", {1, 0}, {0, 1}, -0.9e-5, false, {0, 0}},
    {"OffsetQuarterArc", {2, 3}, {6, 3}, kPi / 2, true, {4, 5}},
};

class ArcCenterTest : public testing::TestWithParam<ArcCenterCase> {};

TEST_P(ArcCenterTest, GivesCentreOrReportsFlatArc)
{
    const ArcCenterCase& c = GetParam();
    API_Coord center = {9, 9};  // any previous content is overwritten, also for a flat arc
    EXPECT_EQ(c.hasCenter, ArcCenter(c.p1, c.p2, c.angle, center));
    ExpectCoordNear(c.center, center);
}

INSTANTIATE_TEST_SUITE_P(Vector2D, ArcCenterTest, testing::ValuesIn(kArcCenterCases),
                         CaseName<ArcCenterCase>);

// ValuesIn over an empty table creates no tests, so the suite above would disappear without a
// failure. This check turns that into a visible one; the other table checks do the same for their
// suites.
TEST(Vector2DTables, ArcCenterTableIsNotEmpty) { EXPECT_FALSE(kArcCenterCases.empty()); }

TEST(ArcCenter, CentreIsEquidistantFromBothEnds)
{
    const API_Coord p1 = {1.5, -2.0};
    const API_Coord p2 = {4.0, 3.0};
    // Angles on both sides of a half circle and of both signs, but none near zero or a half
    // circle, where the centre is refused or snapped to the midpoint and the exact properties
    // below no longer hold.
    for (double angle : {0.3, 1.0, 2.5, 4.0, 5.5, -0.3, -2.5, -5.5}) {
        SCOPED_TRACE(angle);
        API_Coord center = {};
        // Stops the test on a refusal, because the checks below would otherwise measure a centre
        // that means nothing.
        ASSERT_TRUE(ArcCenter(p1, p2, angle, center));
        // Equal distances hold for every point of the chord's bisector, so this alone cannot catch
        // a centre on the wrong side or at the wrong depth. The rotation check that follows
        // settles both.
        EXPECT_NEAR(Distance2D(center, p1), Distance2D(center, p2), 1e-9);
        // Rotating p1 about the centre by the arc angle lands on p2.
        ExpectCoordNear(p2, RotateAround(p1, center, angle));
    }
}

// ---- FootOfPerpendicular -----------------------------------------------------------------------------

struct FootCase {
    std::string name;
    API_Coord point;
    API_Sector line;
    API_Coord foot;
};

// The shortcut rows are built so that the exact foot would differ visibly. On the nearly vertical
// line the exact x at y = 7 is about 2.000039, while the shortcut gives 2. The short line runs
// diagonally and would exactly give (6, 6), but both its extents are under 1e-4 and the vertical
// test comes first, giving (1, 7). The last row has its foot one full length past the line's end,
// which shows that the foot is not limited to the segment.
const std::vector<FootCase> kFootCases = {
    // Within 1e-4 of vertical: x comes from the line's begin point.
    {"NearlyVerticalTakesBeginX", {5, 7}, {{2, 0}, {2.00005, 9}}, {2, 7}},
    // Within 1e-4 of horizontal: y comes from the line's end point.
    {"NearlyHorizontalTakesEndY", {5, 7}, {{0, 3}, {9, 3.00005}}, {5, 3.00005}},
    {"VerticalWinsOverHorizontalForShortLine", {5, 7}, {{1, 1}, {1.00001, 1.00001}}, {1, 7}},
    {"Diagonal", {5, 7}, {{0, 0}, {2, 2}}, {6, 6}},
    {"SlantedOffsetLine", {1, 0}, {{0, 1}, {1, 2}}, {0, 1}},
    {"PointOnLineIsItsOwnFoot", {3, -1}, {{1, 3}, {2, 1}}, {3, -1}},
};

class FootOfPerpendicularTest : public testing::TestWithParam<FootCase> {};

TEST_P(FootOfPerpendicularTest, GivesFoot)
{
    const FootCase& c = GetParam();
    ExpectCoordNear(c.foot, FootOfPerpendicular(c.point, c.line));
}

INSTANTIATE_TEST_SUITE_P(Vector2D, FootOfPerpendicularTest, testing::ValuesIn(kFootCases), CaseName<FootCase>);

TEST(Vector2DTables, FootTableIsNotEmpty) { EXPECT_FALSE(kFootCases.empty()); }

// ---- ClipProjectionOntoSegment -----------------------------------------------------------------------

struct ClipCase {
    std::string name;
    // Its ends are projected separately and keep their order: c1 of the result comes from c1 here,
    // c2 from c2.
    API_Sector other;
    API_Sector expected;
};

// Lies on the x axis with length 10, so the foot of a point is simply its x with y = 0, and the
// distances that decide the clipping can be read off the rows below.
const API_Sector kOnto = {{0, 0}, {10, 0}};

// Each foot is measured from one end of kOnto only: the first from (10, 0), the second from (0,
// 0). At a distance of 10 or more it is replaced by the opposite end. A first foot at x = 25 is 15
// away and becomes (0, 0), although it lies beyond the other end, while one at x = 11 is only 1
// away and stays. So a result may reach outside the line, and its ends may run against the line's
// direction.
const std::vector<ClipCase> kClipCases = {
    {"BothFeetOutsideAreClipped", {{-2, 1}, {12, 1}}, {{0, 0}, {10, 0}}},
    {"BothFeetInsideAreKept", {{3, 1}, {7, 1}}, {{3, 0}, {7, 0}}},
    {"FeetFarBeyondEndAreReplaced", {{25, 1}, {30, 1}}, {{0, 0}, {10, 0}}},
    {"FeetJustBeyondOppositeEndsAreKept", {{11, 1}, {-1, 1}}, {{11, 0}, {-1, 0}}},
    {"OnlyBeginClipped", {{-5, -1}, {5, -1}}, {{0, 0}, {5, 0}}},
    {"OnlyEndClipped", {{5, 2}, {15, 2}}, {{5, 0}, {10, 0}}},
    // Feet at exactly the segment's length from the far end are replaced: the tests are strict.
    {"FeetAtFullLengthFromFarEndAreReplaced", {{20, 3}, {-10, 3}}, {{0, 0}, {10, 0}}},
};

class ClipProjectionTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipProjectionTest, ClipsEachEndAgainstOneEndOfTheLine)
{
    const ClipCase& c = GetParam();
    const API_Sector result = ClipProjectionOntoSegment(kOnto, c.other);
    ExpectCoordNear(c.expected.c1, result.c1);
    ExpectCoordNear(c.expected.c2, result.c2);
}

INSTANTIATE_TEST_SUITE_P(Vector2D, ClipProjectionTest, testing::ValuesIn(kClipCases), CaseName<ClipCase>);

TEST(Vector2DTables, ClipTableIsNotEmpty) { EXPECT_FALSE(kClipCases.empty()); }

TEST(ClipProjectionOntoSegment, SlantedSideProjectsOntoItsLine)
{
    // PQ runs along y = x; the opposite side lies parallel to it, offset by (1, -1).
    const API_Sector onto = {{0, 0}, {4, 4}};
    const API_Sector other = {{2, 0}, {4, 2}};
    const API_Sector result = ClipProjectionOntoSegment(onto, other);
    // Neither foot is clipped: each is 3 * sqrt(2) from the end it is measured against, less than
    // the line's length of 4 * sqrt(2).
    ExpectCoordNear({1, 1}, result.c1);
    ExpectCoordNear({3, 3}, result.c2);
}

// ---- AngleBetween -------------------------------------------------------------------------------------

struct AngleCase {
    std::string name;
    API_Coord a;
    API_Coord b;
    double angle;
};

// The smallest angle other than zero that the rows expect, from a cosine cut to six decimals. It
// must be defined before kAngleCases, since these objects are initialised in the order they appear
// and the table reads its value.
const double kSmallestAngle = std::acos(0.999999);  // ~0.0014142

const std::vector<AngleCase> kAngleCases = {
    {"RightAngle", {1, 0}, {0, 1}, kPi / 2},
    {"IndependentOfLength", {3, 0}, {0, -0.5}, kPi / 2},
    {"SameDirectionIsZero", {1, 0}, {2, 0}, 0.0},
    {"OppositeIsPi", {1, 0}, {-2, 0}, kPi},
    {"TinyAngleQuantisedUp", {1, 0}, {std::cos(1e-4), std::sin(1e-4)}, kSmallestAngle},
    {"TinyNegativeAngleQuantisedUp", {1, 0}, {std::cos(1e-4), -std::sin(1e-4)}, kSmallestAngle},
    {"NearlyOppositeQuantisedDown", {1, 0}, {-std::cos(1e-4), std::sin(1e-4)}, kPi - kSmallestAngle},
    {"UnsignedForClockwise", {0, 1}, {1, 0}, kPi / 2},
    {"ObtuseAngle", {1, 0}, {-1, 1}, std::acos(-0.707106)},
    {"ZeroVectorGivesZero", {0, 0}, {1, 1}, 0.0},
    {"ShortVectorGivesZero", {1, 0}, {0, 0.9e-5}, 0.0},
    {"NonFiniteCosineGivesZero", {kInf, 0}, {1, 0}, 0.0},
    {"NaNGivesZero", {kNaN, 1}, {1, 0}, 0.0},
};

class AngleBetweenTest : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleBetweenTest, GivesQuantisedUnsignedAngle)
{
    const AngleCase& c = GetParam();
    // Tighter than kEps, because the expected values start from the same shortened cosine and only
    // rounding noise is left.
    EXPECT_NEAR(c.angle, AngleBetween(c.a, c.b), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Vector2D, AngleBetweenTest, testing::ValuesIn(kAngleCases), CaseName<AngleCase>);

TEST(Vector2DTables, AngleTableIsNotEmpty) { EXPECT_FALSE(kAngleCases.empty()); }

// ---- AreParallel ---------------------------------------------------------------------------------------

struct ParallelCase {
    std::string name;
    API_Coord a;
    API_Coord b;
    bool parallel;
};

// A zero vector counts as parallel to everything, so a true result says nothing about direction
// unless both lengths are known. The nearly zero row depends on this, since its vector is at 45
// degrees to (0, 1). The row after it has a squared length of 2e-24, above the limit of 1e-24, so
// it is compared by direction and fails. The sine rows place the tolerance between 1e-6 and 1e-4.
const std::vector<ParallelCase> kParallelCases = {
    {"Antiparallel", {1, 0}, {-3, 0}, true},
    {"ZeroFirst", {0, 0}, {1, 1}, true},
    {"ZeroSecond", {1, 1}, {0, 0}, true},
    {"NearlyZeroCountsAsZero", {1e-13, -1e-13}, {0, 1}, true},
    // Each component within 1e-12 but the squared length above 1e-24: not zero.
    {"ZeroTestNeedsSquaredLengthToo", {1e-12, 1e-12}, {1, 0}, false},
    {"SineAboveToleranceIsNotParallel", {1, 0}, {1, 1e-4}, false},
    {"SineBelowToleranceIsParallel", {1, 0}, {1, 1e-6}, true},
    {"IndependentOfLength", {1e-6, 2e-6}, {-300, -600}, true},
    {"Perpendicular", {1, 1}, {-1, 1}, false},
};

class AreParallelTest : public testing::TestWithParam<ParallelCase> {};

TEST_P(AreParallelTest, TellsParallelOrZeroVectors)
{
    const ParallelCase& c = GetParam();
    EXPECT_EQ(c.parallel, AreParallel(c.a, c.b));
    EXPECT_EQ(c.parallel, AreParallel(c.b, c.a));  // symmetric
}

INSTANTIATE_TEST_SUITE_P(Vector2D, AreParallelTest, testing::ValuesIn(kParallelCases), CaseName<ParallelCase>);

TEST(Vector2DTables, ParallelTableIsNotEmpty) { EXPECT_FALSE(kParallelCases.empty()); }

// ---- UnitVector2D -------------------------------------------------------------------------------------

struct UnitCase {
    std::string name;
    API_Coord v;
    API_Coord unit;
};

// The result has length 1 for each row, including those without a usable direction, which fall
// back to (1, 0). The tiny vector points along y and still yields the x axis, so the fallback is
// not an approximation of the input.
const std::vector<UnitCase> kUnitCases = {
    {"Pythagorean", {3, 4}, {0.6, 0.8}},
    {"Negative", {0, -7}, {0, -1}},
    {"ZeroGivesXAxis", {0, 0}, {1, 0}},
    {"TinyGivesXAxis", {0, 1e-13}, {1, 0}},
    {"InfiniteGivesXAxis", {kInf, 1}, {1, 0}},
    {"NaNGivesXAxis", {kNaN, 1}, {1, 0}},
};

class UnitVector2DTest : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitVector2DTest, GivesUnitVectorOrXAxis)
{
    const UnitCase& c = GetParam();
    ExpectCoordNear(c.unit, UnitVector2D(c.v));
}

INSTANTIATE_TEST_SUITE_P(Vector2D, UnitVector2DTest, testing::ValuesIn(kUnitCases), CaseName<UnitCase>);

TEST(Vector2DTables, UnitTableIsNotEmpty) { EXPECT_FALSE(kUnitCases.empty()); }

// ---- DistanceFromLine ---------------------------------------------------------------------------------

struct LineDistanceCase {
    std::string name;
    // The line runs through (x1, y1) and (x2, y2); (px, py) is the point measured. The rows fill
    // these in this order.
    double x1, y1, x2, y2, px, py;
    double distance;
};

// The distance is the absolute cross product divided by the length between the line points: for
// (1, 0) and the line through (1, 1) it is 1 / sqrt(2). The point at x = 20 expects 3 and not the
// 10.44 to the nearer end, so the ends do not limit the line. Equal line points would mean
// dividing by zero; the distance to that point is expected instead, here 5 from offsets 3 and 4.
const std::vector<LineDistanceCase> kLineDistanceCases = {
    {"AboveHorizontal", 0, 0, 10, 0, 3, 4, 4},
    {"BelowIsUnsigned", 0, 0, 10, 0, 3, -4, 4},
    {"BeyondTheEndsLineIsInfinite", 0, 0, 10, 0, 20, -3, 3},
    {"Diagonal", 0, 0, 1, 1, 1, 0, std::sqrt(0.5)},
    {"OffsetLine", 1, 1, 1, 5, 4, 100, 3},
    {"PointOnLine", 2, 1, 4, 5, 3, 3, 0},
    {"EqualLinePointsGiveDistanceFromThatPoint", 1, 1, 1, 1, 4, 5, 5},
};

class DistanceFromLineTest : public testing::TestWithParam<LineDistanceCase> {};

TEST_P(DistanceFromLineTest, GivesUnsignedDistance)
{
    const LineDistanceCase& c = GetParam();
    EXPECT_NEAR(c.distance, DistanceFromLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py), kEps);
}

INSTANTIATE_TEST_SUITE_P(Vector2D, DistanceFromLineTest, testing::ValuesIn(kLineDistanceCases),
                         CaseName<LineDistanceCase>);

TEST(Vector2DTables, LineDistanceTableIsNotEmpty) { EXPECT_FALSE(kLineDistanceCases.empty()); }

// ---- Basic arithmetic ---------------------------------------------------------------------------------

TEST(Vector2DArithmetic, ProductsLengthsAndDifferences)
{
    const API_Coord a = {3, -2};
    const API_Coord b = {-1, 5};
    EXPECT_DOUBLE_EQ(-13.0, Dot2D(a, b));
    // 3 * 5 - (-2) * (-1) = 13. Swapping the operands flips the sign, so callers that use it to
    // tell sides depend on the argument order.
    EXPECT_DOUBLE_EQ(13.0, Cross2D(a, b));
    EXPECT_DOUBLE_EQ(-13.0, Cross2D(b, a));
    EXPECT_DOUBLE_EQ(5.0, Length2D({-3, 4}));
    EXPECT_DOUBLE_EQ(5.0, Distance2D({1, 1}, {4, 5}));
    // Runs from the first argument to the second, b - a; the other order would give (4, -7).
    ExpectCoordNear({-4, 7}, VectorBetween(a, b));
}

TEST(Vector2DArithmetic, ReverseSegmentSwapsEnds)
{
    const API_Sector reversed = ReverseSegment({{1, 2}, {3, 4}});
    ExpectCoordNear({3, 4}, reversed.c1);
    ExpectCoordNear({1, 2}, reversed.c2);
}

TEST(Vector2DArithmetic, RotationsAreCounterClockwise)
{
    ExpectCoordNear({0, 1}, RotateAroundOrigin({1, 0}, kPi / 2));
    ExpectCoordNear({-1, 0}, RotateAroundOrigin({1, 0}, kPi));
    // The offset from the centre, (1, 0), turns to (0, 1) and is added back to (1, 1). Rotating
    // about the origin by mistake would give (-1, 2).
    ExpectCoordNear({1, 2}, RotateAround({2, 1}, {1, 1}, kPi / 2));
    ExpectCoordNear({2, 1}, RotateAround({2, 1}, {1, 1}, 2 * kPi));
    ExpectCoordNear({1, 0}, RotateAround({1, 2}, {1, 1}, kPi));
}

}  // namespace
