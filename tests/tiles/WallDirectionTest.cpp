// The wall direction's two helpers: the checked unit vector and the wrap into [0, 2 pi).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Geometry/Real.hpp"
#include "tiles/WallDirection.hpp"

namespace {

// Written to double precision, so the sums in the tables stay well inside the 1e-12 test
// tolerance.
constexpr double kPi = 3.14159265358979323846;

// GoogleTest puts this text into the test's name, so names within one table must be unique and use
// only letters, digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct UnitCase {
    std::string name;
    double dx;
    double dy;
    API_Coord unit;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

// (-3, 4) has length 5, hence (-0.6, 0.8). A length of exactly eps still counts as zero, while 2 *
// eps already gives a full unit vector.
const std::vector<UnitCase> kUnitCases = {
    {"AlongX", 5, 0, {1, 0}},
    {"AlongMinusY", 0, -0.25, {0, -1}},
    {"ThreeFourFive", -3, 4, {-0.6, 0.8}},
    {"ZeroIsZero", 0, 0, {0, 0}},
    {"AtTheToleranceIsZero", Geometry::Real::eps, 0, {0, 0}},
    {"JustAboveTheToleranceIsUnit", 0, 2 * Geometry::Real::eps, {0, 1}},
    {"NotANumberIsZero", std::numeric_limits<double>::quiet_NaN(), 1, {0, 0}},
    {"InfiniteIsZero", std::numeric_limits<double>::infinity(), 0, {0, 0}},
};

class UnitVector2DCheckedTest : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitVector2DCheckedTest, GivesUnitOrZero)
{
    const UnitCase& c = GetParam();
    const API_Coord u = UnitVector2DChecked(c.dx, c.dy);
    // A NaN result fails this check too, because no comparison with NaN holds.
    EXPECT_NEAR(c.unit.x, u.x, 1e-12);
    EXPECT_NEAR(c.unit.y, u.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(WallDirection, UnitVector2DCheckedTest, testing::ValuesIn(kUnitCases), CaseName<UnitCase>);

struct WrapCase {
    std::string name;
    double angle;
    double wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// A negative angle gains one turn: -pi/2 + 2 pi = 3 pi/2. Within eps below zero it is left alone,
// so a result can be very slightly negative.
const std::vector<WrapCase> kWrapCases = {
    {"PositiveStays", 1.0, 1.0},
    {"PiStays", kPi, kPi},
    {"ZeroStays", 0.0, 0.0},
    {"NegativeGainsTwoPi", -kPi / 2, 3 * kPi / 2},
    {"MinusPiGainsTwoPi", -kPi, kPi},
    {"WithinToleranceOfZeroStays", -0.5 * Geometry::SignedAngle::eps, -0.5 * Geometry::SignedAngle::eps},
    {"JustBeyondToleranceGainsTwoPi", -2 * Geometry::SignedAngle::eps, 2 * kPi - 2 * Geometry::SignedAngle::eps},
};

class WrapAngleTo2PiTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapAngleTo2PiTest, Wraps)
{
    const WrapCase& c = GetParam();
    // The helper changes its argument in place, so it gets a copy of the table's value.
    double angle = c.angle;
    WrapAngleTo2Pi(angle);
    EXPECT_NEAR(c.wrapped, angle, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(WallDirection, WrapAngleTo2PiTest, testing::ValuesIn(kWrapCases), CaseName<WrapCase>);

TEST(WallDirectionTables, AreNotEmpty)
{
    // An empty table would generate no cases and so check nothing.
    EXPECT_FALSE(kUnitCases.empty());
    EXPECT_FALSE(kWrapCases.empty());
}

}  // namespace
