// The two plane functions of the side tiling: which side of a directed line a point lies on, and a
// segment moved sideways.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "operation/SideGeometry.hpp"

namespace {

TEST(PointSideOfLine, SignTellsLeftFromRightAndScalesWithTheLine)
{
    // The value follows the cross product (b − a) × (p − a), so its sign gives the side. Here (1,
    // 0) × (0, 1) = 1, positive for a point on the left.
    EXPECT_EQ(PointSideOfLine({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(PointSideOfLine({0, 0}, {1, 0}, {0, -1}), -1.0);
    EXPECT_EQ(PointSideOfLine({0, 0}, {1, 0}, {7, 0}), 0.0);
    // With a line start off the origin the arguments still reduce to differences: (2, 0) × (−1, 3)
    // = 2·3 − 0·(−1) = 6.
    EXPECT_EQ(PointSideOfLine({1, 1}, {3, 1}, {0, 4}), 6.0) << "twice the triangle's area";
    EXPECT_EQ(PointSideOfLine({1, 0}, {0, 0}, {0, 1}), -1.0) << "the line's direction decides";
}

struct OffsetCase {
    const char* name;
    API_Sector segment;
    double d;
    API_Sector expected;
};

class OffsetSegmentTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetSegmentTest, MovesBothEndsSidewaysInPlaceAndReturnsTheCopy)
{
    const OffsetCase& c = GetParam();
    API_Sector s = c.segment;
    const API_Sector moved = OffsetSegment(s, c.d);
    // The caller's segment and the returned one must both hold the moved ends, so one loop checks
    // the two. The cast is needed because the braced list must have a single pointer type, and
    // &moved already points to const.
    for (const API_Sector* r : {static_cast<const API_Sector*>(&s), &moved}) {
        EXPECT_NEAR(r->c1.x, c.expected.c1.x, 1e-12);
        EXPECT_NEAR(r->c1.y, c.expected.c1.y, 1e-12);
        EXPECT_NEAR(r->c2.x, c.expected.c2.x, 1e-12);
        EXPECT_NEAR(r->c2.y, c.expected.c2.y, 1e-12);
    }
}

// A positive d moves to the left of the direction c1 to c2. For the diagonal, the length is 5 and
// the left normal is (−4, 3) / 5, so d = 5 adds (−4, 3) to both ends: (3, 4) becomes (−1, 7). A
// segment without length has no direction and is treated like one along +x.
const OffsetCase kOffsetCases[] = {
    {"LeftOfPlusX", {{0, 0}, {10, 0}}, 2, {{0, 2}, {10, 2}}},
    {"RightOfPlusX", {{0, 0}, {10, 0}}, -2, {{0, -2}, {10, -2}}},
    {"LeftOfPlusY", {{1, 1}, {1, 5}}, 0.5, {{0.5, 1}, {0.5, 5}}},
    {"LeftOfDiagonal", {{0, 0}, {3, 4}}, 5, {{-4, 3}, {-1, 7}}},
    {"ZeroLengthMovesUp", {{2, 2}, {2, 2}}, 1, {{2, 3}, {2, 3}}},
};

TEST(OffsetSegmentTable, IsNotEmpty) { EXPECT_GT(std::size(kOffsetCases), 0u); }

INSTANTIATE_TEST_SUITE_P(Segments, OffsetSegmentTest, ::testing::ValuesIn(kOffsetCases),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

}  // namespace
