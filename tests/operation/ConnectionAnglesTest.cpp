// The connection angle list of a wall side and the dependency links of the connected walls, against
// the fake host's wall relations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operation/ConnectionAngles.hpp"
#include "operation/FakeTileHost.hpp"

namespace {

using namespace tiletest;

// Checks the numbers that CollectConnectionAngles puts into an angle list, and the links and
// observers it leaves in the host. The fixture adds the tiled wall, Connect files further walls in
// one of its connection lists, and Collect runs the function and returns the values for
// comparison. Relations must be set up before Collect, while links, observers and calls pile up in
// the host over several runs within one test.
constexpr double kHalfPi = 1.5707963268;     // the list's literal, not π/2
constexpr double kQuarterPi = 0.7853981634;
constexpr double kPi = 3.14159265358979323846;

std::vector<double> ToVector(const GS::Array<double>& a) { return std::vector<double>(a.begin(), a.end()); }

// The size assertion leaves only this helper, before an index could run past the shorter vector.
// The 1e-9 tolerance covers the gap of about 5e-12 between kHalfPi and π/2, so tests of the
// literal itself use exact equality.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << "value " << i;
}

// The tiled wall runs from (0, 0) to (10, 0); its reference segment is the side y = 0.15, P → Q.
class ConnectionAnglesTest : public TileHostTest {
protected:
    ConnectionAnglesTest() : wall_(host_.AddWall({0, 0}, {10, 0})) {}

    std::vector<double> Collect(GS::Array<double> angles = {})
    {
        CollectConnectionAngles(wall_, angles, reference_);
        return ToVector(angles);
    }
    // Gives the new wall a record of its own, so that the host can read it, and appends it to the
    // chosen list of wall_.
    API_Guid Connect(int list, API_Coord begin, API_Coord end)
    {
        const API_Guid c = host_.AddWall(begin, end);
        host_.relations[wall_].lists[list].push_back(c);
        return c;
    }

    API_Guid wall_;
    API_Sector reference_ = {{0, 0.15}, {10, 0.15}};
};

TEST_F(ConnectionAnglesTest, FreeStandingWallGetsBothOpenEnds)
{
    EXPECT_EQ(Collect(), (std::vector<double>{kHalfPi, kHalfPi}));
    EXPECT_TRUE(host_.links.empty());
    EXPECT_EQ(host_.CountCalls("HostDisposeWallRelation"), 1);
}

struct ListCase {
    const char* name;
    int list;
    API_Coord begin, end;  // of the one connected wall
    std::vector<double> expected;
};

class ConnectionListTest : public ConnectionAnglesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ConnectionListTest, OneConnectedWallGivesItsValuesAndADependency)
{
    const ListCase& c = GetParam();
    const API_Guid connected = Connect(c.list, c.begin, c.end);
    // With a = π/2, a wall at the begin gives a / 2 = π/4 and one at the end 1.5a = 3π/4. The
    // opposite wall has a = π and gives 3π/2, which tells 1.5a from (a + π) / 2.
    ExpectNear(Collect(), c.expected);
    ASSERT_EQ(host_.links.size(), 1u);
    EXPECT_TRUE(host_.links[0].from == connected && host_.links[0].to == wall_);
    EXPECT_EQ(host_.links[0].flag, 1u);
    EXPECT_EQ(host_.observed, std::vector<API_Guid>{connected});
}

// a is the angle between P → Q (along +x) and the connected wall's direction.
const ListCase kListCases[] = {
    {"AtBeginRightAngle", API_ConnectedAtBegin, {0, 0}, {0, 4}, {kPi / 4, kHalfPi}},
    {"AtEndRightAngle", API_ConnectedAtEnd, {10, 0}, {10, 4}, {kHalfPi, 1.5 * kPi / 2}},
    {"AtEndOpposite", API_ConnectedAtEnd, {10, 0}, {4, 0}, {kHalfPi, 1.5 * kPi}},
    {"EndsOnSide", API_EndsOnSide, {5, 4}, {5, 0.15}, {kHalfPi, 0.5 * (kPi / 2 + kHalfPi), kHalfPi}},
    {"Crossing", API_Crossing, {5, -3}, {5, 3}, {kHalfPi, kPi / 2 + kQuarterPi, kPi / 2 - kQuarterPi, kHalfPi}},
    {"StopsAgainst", API_StopsAgainst, {0, 0}, {0, -3}, {kHalfPi, kPi / 2 + kQuarterPi, kPi / 2 - kQuarterPi, kHalfPi}},
};

TEST(ConnectionListTable, IsNotEmpty) { EXPECT_GT(std::size(kListCases), 0u); }

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, ConnectionListTest, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectionAnglesTest, WallEndingOnTheSideAtAnEndSuppressesThatOpenEnd)
{
    // Begin x exactly P.x: no front value. A second wall matching Q only in y changes nothing.
    Connect(API_EndsOnSide, {0, 4}, {3, 0.15});
    Connect(API_EndsOnSide, {7, 10}, {8, 0.15});
    const std::vector<double> got = Collect();
    // One value for each connected wall plus the open end; a front value would make four.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.back(), kHalfPi) << "the end stays open";

    host_.relations[wall_] = {};
    host_.links.clear();
    Connect(API_EndsOnSide, {6, 4}, {10, 0.15});  // end x exactly Q.x
    EXPECT_EQ(Collect().size(), 2u) << "front value only, no value appended";
}

TEST_F(ConnectionAnglesTest, FrontValueGoesBeforeValuesTheListHadAlready)
{
    EXPECT_EQ(Collect(GS::Array<double>{9.0}), (std::vector<double>{kHalfPi, 9.0, kHalfPi}));
}

TEST_F(ConnectionAnglesTest, UnreadableConnectedWallAddsNothingButStillCountsAsJoined)
{
    const API_Guid c = Connect(API_ConnectedAtBegin, {0, 0}, {0, 4});
    host_.unreadable.push_back(c);
    EXPECT_EQ(Collect(), std::vector<double>{kHalfPi}) << "no front value: the begin has an item";
    EXPECT_TRUE(host_.links.empty());
}

TEST_F(ConnectionAnglesTest, ListCountWithoutHandleOrBeyondItIsBounded)
{
    Connect(API_ConnectedAtEnd, {10, 0}, {10, 4});
    host_.relations[wall_].claimedCount[API_ConnectedAtEnd] = 3;   // more than the handle holds
    // Only the one wall in the end handle gives a value. The begin counts as empty despite its
    // claimed 2, so the front value stays.
    host_.relations[wall_].claimedCount[API_ConnectedAtBegin] = 2; // no handle at all
    ExpectNear(Collect(), {kHalfPi, 1.5 * kPi / 2});
}

TEST_F(ConnectionAnglesTest, UnreadableWallOrRelationLeavesTheListAlone)
{
    host_.failWallRelation = true;
    EXPECT_EQ(Collect(GS::Array<double>{1.0}), std::vector<double>{1.0});
    EXPECT_EQ(host_.CountCalls("HostDisposeWallRelation"), 1) << "what the failing host attached is released";
    host_.failWallRelation = false;
    host_.unreadable.push_back(wall_);
    EXPECT_EQ(Collect(GS::Array<double>{1.0}), std::vector<double>{1.0});
    // Still 1 from the first run: a wall that cannot be read ends the second run before its
    // relation is asked for.
    EXPECT_EQ(host_.CountCalls("HostGetWallRelation"), 1);
}

}  // namespace
