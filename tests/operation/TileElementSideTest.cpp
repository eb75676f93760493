// Tiling one element side against the fake host: what is read, written, linked and observed for each
// element type. The fake serves no 3D model, so a wall's face gives no polygon here; tiles on wall faces
// are proven against the simulated host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operation/FakeTileHost.hpp"
#include "operation/Messages.hpp"
#include "operation/TileElementSide.hpp"
#include "operation/TileParameters.hpp"

namespace {

using namespace tiletest;

constexpr double kPi = 3.14159265358979323846;

// The order matters: the tests below read kt_coords as entry 0 and kt_angles as entry 5 by index.
const std::vector<std::string> kWallParams = {"kt_coords", "kt_wall_length", "kt_wall_height", "kt_refside",
                                              "kt_bSameDirection", "kt_angles"};

class TileElementSideTest : public TileHostTest {
protected:
    // Each test starts with a fresh list, whose numbers are 0 and whose arrays are null. A value
    // that is still 0 or null afterwards was therefore not written, or was written as 0.
    TileElementSideTest()
    {
        params_ = MakeParams(kWallParams);
        template_.header.type = API_ObjectID;
        template_.header.variation = API_ObjectVariation;
        template_.object.libIndex = 3;
        template_.object.wallTileOption = true;
        host_.strings[MsgUnsupportedElementType] = "Error! \nThis Archicad add-on does not \nsupport the selected element type.";
    }
    void TearDown() override
    {
        // The tiling code only borrows the list. The fixture owns it and releases it before the
        // base class tears down.
        ReleaseParams(&params_);
        TileHostTest::TearDown();
    }
    // Returns the first entry with this name. A missing name records a failure but does not stop
    // the test, so a value must still be returned.
    double Number(const std::string& name) const
    {
        for (Int32 i = 0; i < BMHandleCount<API_AddParType>(params_); ++i)
            if (BMHandleData<API_AddParType>(params_)[i].name == name)
                return BMHandleData<API_AddParType>(params_)[i].number;
        ADD_FAILURE() << name;
        return 0.0;
    }
    // The defaults suit roofs and slabs, whose tiling does not depend on a reference segment or a
    // side.
    void Tile(const API_Guid& element, API_Sector segment = {}, bool sideIsA = true)
    {
        TileElementSide(SideReference{element, segment}, template_, params_, sideIsA);
    }

    TileTemplate template_ = {};
    GSHandle params_ = nullptr;
};

TEST_F(TileElementSideTest, UnreadableElementGivesNothing)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    host_.unreadable.push_back(wall);
    Tile(wall, {{0, 0.15}, {5, 0.15}});
    EXPECT_TRUE(host_.created.empty());
    EXPECT_TRUE(host_.observed.empty());
    EXPECT_TRUE(host_.alerts.empty());
    // The segment is 5 long, so a length written before the element was read would show up here.
    EXPECT_EQ(Number("kt_wall_length"), 0.0);
}

TEST_F(TileElementSideTest, UnsupportedTypeShowsMessageSeventeenOnly)
{
    for (UInt32 type : {UInt32{API_ColumnID}, UInt32{API_OwnedElemID}, UInt32{API_ObjectID}}) {
        SCOPED_TRACE(type);
        // Clearing the alerts in every round makes each type prove its own single message. Without
        // it the second round would already find two.
        host_.alerts.clear();
        Tile(host_.AddElement(type));
        EXPECT_EQ(host_.alerts, std::vector<std::string>{host_.strings[MsgUnsupportedElementType]});
    }
    EXPECT_TRUE(host_.observed.empty());
    EXPECT_TRUE(host_.created.empty());
}

// A roof is a supported type without tiles of its own: there is no message, but it is observed
// like the others.
TEST_F(TileElementSideTest, RoofIsObservedButGetsNoTile)
{
    const API_Guid roof = host_.AddElement(API_RoofID);
    Tile(roof);
    EXPECT_TRUE(host_.created.empty());
    EXPECT_TRUE(host_.alerts.empty());
    EXPECT_EQ(host_.observed, std::vector<API_Guid>{roof});
}

TEST_F(TileElementSideTest, ElementWithAFlaggedLinkIsNotObservedAgain)
{
    const API_Guid roof = host_.AddElement(API_RoofID);
    host_.Link(roof, host_.AddElement(API_ObjectID), 0);  // a zero flag does not count
    Tile(roof);
    // The count stays at 1 to the end. The roof brought the first observer, and the wall below,
    // which has a link with flag 3, must not add a second.
    EXPECT_EQ(host_.observed.size(), 1u);
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    host_.Link(wall, host_.AddElement(API_ObjectID), 3);
    Tile(wall, {{0, 0.15}, {5, 0.15}});
    EXPECT_EQ(host_.observed.size(), 1u);
}

// Writing the side's values does not depend on finding a polygon. The segment runs from x = 0.5 to
// 4.5, which gives the length 4, although the wall is 5 long.
TEST_F(TileElementSideTest, FaceWithoutPolygonsStillWritesTheSideAndLinksConnectedWalls)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0}, false, 2.7);
    const API_Guid joined = host_.AddWall({5, 0}, {5, 4});
    host_.relations[wall].lists[API_ConnectedAtEnd].push_back(joined);
    Tile(wall, {{0.5, 0.15}, {4.5, 0.15}});

    EXPECT_TRUE(host_.created.empty());
    EXPECT_EQ(Number("kt_wall_length"), 4.0) << "the reference segment's length, not the wall's";
    EXPECT_EQ(Number("kt_wall_height"), 2.7);
    EXPECT_EQ(Number("kt_refside"), 0.0);
    EXPECT_EQ(Number("kt_bSameDirection"), 0.0);
    EXPECT_EQ(BMHandleData<API_AddParType>(params_)[5].array, nullptr) << "kt_angles is not written here";
    ASSERT_EQ(host_.links.size(), 1u);
    // The link runs from the connected wall to the tiled one, with the dependency flag 1.
    EXPECT_TRUE(host_.links[0].from == joined && host_.links[0].to == wall);
    EXPECT_EQ(host_.links[0].flag, 1u);
    // The neighbour comes first because linking it observes it as the link's source. The tiled
    // wall is only the link's target, so it has no flagged link of its own and is still observed
    // afterwards.
    EXPECT_EQ(host_.observed, (std::vector<API_Guid>{joined, wall}));
}

// The flag is 1 when exactly one of two things holds: the segment runs against the wall's
// reference line, or the wall is flipped. With both or neither it is 0, so 0 is the value for an
// unflipped wall with a segment along it.
struct FaceFlagCase {
    const char* name;
    API_Coord begin, end;  // the wall's reference line
    bool flipped;
    API_Sector segment;
    double sameDirection;  // kt_bSameDirection
};

class FaceFlagTest : public TileElementSideTest, public ::testing::WithParamInterface<FaceFlagCase> {};

TEST_P(FaceFlagTest, FlagFollowsSegmentDirectionAndFlip)
{
    const FaceFlagCase& c = GetParam();
    Tile(host_.AddWall(c.begin, c.end, c.flipped), c.segment);
    EXPECT_EQ(Number("kt_bSameDirection"), c.sameDirection);
}

// Along −x the wall's atan2 is +π. A segment at −π + 0.001 is not "the same direction" (the results are
// compared as they are); one at π − 0.001 is.
const double kAlmostPi = kPi - 0.001;
// In the last two cases the wall's angle is π. The first segment differs from it by 0.001 and
// counts as parallel, giving 0. The second differs by 2π − 0.001, about 6.282, and counts as
// opposed, giving 1, although both segments deviate from the wall by the same small turn.
// Normalizing the angles would change this result.
const FaceFlagCase kFaceFlagCases[] = {
    {"WithWallUnflipped", {0, 0}, {5, 0}, false, {{0, 0.15}, {5, 0.15}}, 0.0},
    {"WithWallFlipped", {0, 0}, {5, 0}, true, {{0, 0.15}, {5, 0.15}}, 1.0},
    {"AgainstWallUnflipped", {0, 0}, {5, 0}, false, {{5, -0.15}, {0, -0.15}}, 1.0},
    {"AgainstWallFlipped", {0, 0}, {5, 0}, true, {{5, -0.15}, {0, -0.15}}, 0.0},
    {"MinusXWithinTolerance", {10, 0}, {0, 0}, false, {{10, 0}, {10 + 10 * std::cos(kAlmostPi), 10 * std::sin(kAlmostPi)}}, 0.0},
    {"MinusXAcrossTheCut", {10, 0}, {0, 0}, false, {{10, 0}, {10 + 10 * std::cos(-kAlmostPi), 10 * std::sin(-kAlmostPi)}}, 1.0},
};

TEST(FaceFlagTable, IsNotEmpty) { EXPECT_GT(std::size(kFaceFlagCases), 0u); }

INSTANTIATE_TEST_SUITE_P(Walls, FaceFlagTest, ::testing::ValuesIn(kFaceFlagCases),
                         [](const ::testing::TestParamInfo<FaceFlagCase>& info) { return std::string(info.param.name); });

// The counter-clockwise outline (2, 3), (2, 4), (1, 4), (1, 3), coordinates 1 to 5 (5 repeats 1).
FakeSlabPolygon SquareSlab()
{
    FakeSlabPolygon p;
    // Entry 0 is a filler, since slab coordinates are counted from 1.
    p.coords = {{0, 0}, {2, 3}, {2, 4}, {1, 4}, {1, 3}, {2, 3}};
    // Contour ends also start with a filler 0. The single contour ends at coordinate 5, the
    // repeated first point.
    p.contourEnds = {0, 5};
    return p;
}

TEST_F(TileElementSideTest, SlabGetsOneTileAtItsFirstVertexTurnedAlongItsFirstEdge)
{
    // The slab is given 0.25 and 0.2, whose sum 0.45 is the tile's level, and story 1, which the
    // tile takes over.
    const API_Guid slab = host_.AddSlab(SquareSlab(), 0.25, 0.2, 1);
    Tile(slab, {}, false);

    ASSERT_EQ(host_.created.size(), 1u);
    const API_ElementRecord& r = host_.created[0].record;
    EXPECT_EQ(r.object.pos.x, 2.0);
    EXPECT_EQ(r.object.pos.y, 3.0);
    // The first edge goes from (2, 3) to (2, 4), straight along +y, so the tile is turned by a
    // quarter turn.
    EXPECT_NEAR(r.object.angle, kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(r.object.level, 0.45);
    EXPECT_EQ(r.header.floorInd, 1);
    EXPECT_EQ(r.header.slabTileOption, 1);
    EXPECT_TRUE(r.object.wallTileOption) << "a slab tile keeps the template's option";
    EXPECT_EQ(host_.links.at(0).flag, 4u) << "the side flag has no effect for a slab";

    // Rows of three: a status, then x and y in the tile's own frame. The vertex (1, 4) lies at
    // (−1, 1) from the origin (2, 3), and turning it back by π/2 gives (1, 1). The closing row has
    // status −1 and repeats the first point.
    const std::vector<double> expected = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0};
    const std::vector<double> got = ArrayOf(params_, 0);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
    EXPECT_EQ(Number("kt_wall_length"), 0.0) << "a slab writes kt_coords only";
    EXPECT_EQ(host_.observed, std::vector<API_Guid>{slab});
    EXPECT_EQ(host_.CountCalls("HostDisposeElementExtraData"), 2) << "the slab's polygon and the tile's extra data";
}

TEST_F(TileElementSideTest, SlabWhosePolygonCannotBeReadGetsNoTileButIsObserved)
{
    FakeSlabPolygon broken = SquareSlab();
    // The outline's last coordinate is 5, so a contour end of 9 must be rejected rather than read.
    broken.contourEnds = {0, 9};  // past the last coordinate
    FakeSlabPolygon badArc = SquareSlab();
    // Here the outline is sound but the arc names coordinate 7, which does not exist. That alone
    // is enough to give up the tile.
    badArc.arcs = {{2, 7, 0.5}};
    for (const FakeSlabPolygon* p : {&broken, &badArc}) {
        // No tile was made, yet the slab is observed, so the list is cleared to check each slab
        // alone.
        host_.observed.clear();
        const API_Guid slab = host_.AddSlab(*p, 0, 0);
        Tile(slab);
        EXPECT_TRUE(host_.created.empty());
        EXPECT_EQ(host_.observed, std::vector<API_Guid>{slab});
    }
    host_.failExtraData = true;
    Tile(host_.AddSlab(SquareSlab(), 0, 0));
    EXPECT_TRUE(host_.created.empty());
    // One dispose call for each of the three slabs. It is made even when the polygon query failed,
    // and no tile adds a call of its own.
    EXPECT_EQ(host_.CountCalls("HostDisposeElementExtraData"), 3);
}

}  // namespace
