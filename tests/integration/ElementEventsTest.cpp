// The element event handler through real host events: walls and openings added, changed and deleted
// by the user, a tile deleted by hand, a slab changed, a story moved.
#include <algorithm>
#include <string>
#include <vector>

#include "ACAPI/HostTable.hpp"
#include "TileChecks.hpp"

namespace {

using namespace tilecheck;

class ElementEventsTest : public TiledProjectTest {
protected:
    static host::Wall WallFrom(host::Vec2 begin, host::Vec2 end)
    {
        host::Wall w;
        w.begin = begin;
        w.end = end;
        return w;
    }
};

TEST_F(ElementEventsTest, ANewWallWithoutTiledNeighboursIsObservedAndLinksToNothing)
{
    const GS::Guid tiled = PutWall({0, 0}, {5, 0});
    TileWallSide(tiled, {2, 1});
    const host::EditResult added = host_.UserAdd(WallFrom({20, 0}, {25, 0}));
    ASSERT_TRUE(added.Ok()) << added.message;
    EXPECT_TRUE(host_.GetLinks().LinksFrom(added.guid).empty());
    EXPECT_TRUE(host_.GetEvents().IsObserved(added.guid));
    ExpectNoHandleLeft();
}

TEST_F(ElementEventsTest, ANewWallBetweenTwoTiledWallsRebuildsBothAndLinksToThemInOrder)
{
    const GS::Guid south = PutWall({0, 0}, {5, 0});
    const GS::Guid north = PutWall({5, 4}, {0, 4});
    TileWallSide(south, {2, 2});
    TileWallSide(north, {2, 2});

    // Joined at its begin to the south wall's end and at its end to the north wall's begin.
    const host::EditResult added = host_.UserAdd(WallFrom({5, 0}, {5, 4}));
    ASSERT_TRUE(added.Ok()) << added.message;

    EXPECT_EQ(LinkedWith(host_, added.guid, kDependency), (std::vector<GS::Guid>{south, north}));
    EXPECT_TRUE(host_.GetEvents().IsObserved(added.guid));
    ExpectWallSideMatchesFace(host_, south, kSideA);
    ExpectWallSideMatchesFace(host_, north, kSideA);
    ExpectLinkInvariant(host_);
}

TEST_F(ElementEventsTest, AChangedWallThatLeavesATiledWallDropsItsLinkAndTheWallIsRebuilt)
{
    const GS::Guid south = PutWall({0, 0}, {10, 0});
    const GS::Guid north = PutWall({0, 4}, {10, 4});
    // Ends on both: on the north wall's side at its begin, on the south wall's side at its end.
    const GS::Guid cross = PutWall({5, 4}, {5, 0});
    ASSERT_EQ(TileWallSide(south, {2, 1}).size(), 2u);
    ASSERT_EQ(TileWallSide(north, {2, 3}).size(), 2u);
    ASSERT_EQ(LinkedWith(host_, cross, kDependency), (std::vector<GS::Guid>{south, north}));

    host::Wall shorter = WallData(cross);
    shorter.end = {5, 2};
    ASSERT_TRUE(host_.UserChange(cross, shorter).Ok());

    EXPECT_EQ(LinkedWith(host_, cross, kDependency), std::vector<GS::Guid>{north}) << "the link to a neighbour stays";
    EXPECT_EQ(ExpectWallSideMatchesFace(host_, south, kSideA), 1u) << "the face is whole again";
    EXPECT_EQ(ExpectWallSideMatchesFace(host_, north, kSideB), 2u);
    ExpectLinkInvariant(host_);
}

TEST_F(ElementEventsTest, AChangedSlabDropsItsDependencyLinksRebuildsTheirTiledTargetsAndUpdatesItsTile)
{
    const GS::Guid slab = PutSlab({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 0.0, 0.2);
    TileSlabTop(slab);
    const GS::Guid wall = PutWall({0, 5}, {4, 5});
    const std::vector<GS::Guid> tiles = TileWallSide(wall, {2, 6});
    ASSERT_EQ(tiles.size(), 1u);
    EditTile(tiles[0], [](host::ObjectElement& o) { o.position = {9, 9}; });
    ASSERT_TRUE(host_.GetLinks().Link(slab, wall, kDependency));

    host::Slab raised = *host_.GetProject().Get<host::Slab>(slab);
    raised.level = 0.5;
    ASSERT_TRUE(host_.UserChange(slab, raised).Ok());

    EXPECT_TRUE(LinkedWith(host_, slab, kDependency).empty());
    ExpectWallSideMatchesFace(host_, wall, kSideA);  // rebuilt: back at its face's origin
    ExpectSlabTileMatches(host_, slab);
    ExpectLinkInvariant(host_);
}

TEST_F(ElementEventsTest, ARemovedTileIsUnlinkedFromItsWallWhoseDependencyLinksStay)
{
    const GS::Guid wall = PutWall({0, 0}, {5, 0});
    const GS::Guid corner = PutWall({5, 0}, {5, 4});
    const std::vector<GS::Guid> tiles = TileWallSide(wall, {2, 1});
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_EQ(LinkedWith(host_, corner, kDependency), std::vector<GS::Guid>{wall});

    ASSERT_TRUE(host_.UserDelete({tiles[0]}).Ok());

    EXPECT_TRUE(host_.GetLinks().LinksFrom(wall).empty());
    EXPECT_EQ(LinkedWith(host_, corner, kDependency), std::vector<GS::Guid>{wall});
    ExpectLinkInvariant(host_);
}

TEST_F(ElementEventsTest, ARemovedTiledWallTakesItsTilesAndRebuildsEveryDependencyTarget)
{
    // The cut wall ends on the north wall's side at its begin and on the south wall's at its end, so
    // both faces are split in two. The north wall is tiled before the cut wall and the south wall
    // after it: the cut wall's links run north (dependency), its own tile, south (dependency).
    const GS::Guid north = PutWall({0, 4}, {10, 4});
    const GS::Guid south = PutWall({0, 0}, {10, 0});
    const GS::Guid cut = PutWall({5, 4}, {5, 0});
    ASSERT_EQ(TileWallSide(north, {2, 3}).size(), 2u);
    const std::vector<GS::Guid> own = TileWallSide(cut, {4, 2});
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(TileWallSide(south, {2, 1}).size(), 2u);
    const std::vector<GS::Guid> order = host_.GetLinks().LinksFrom(cut);
    ASSERT_EQ(order, (std::vector<GS::Guid>{north, own[0], south}));

    ASSERT_TRUE(host_.UserDelete({cut}).Ok());

    EXPECT_EQ(host_.GetProject().Find(own[0]), nullptr);
    // The south wall comes after the tile link and is rebuilt all the same: its surplus tile goes.
    EXPECT_EQ(ExpectWallSideMatchesFace(host_, south, kSideA), 1u);
    EXPECT_EQ(ExpectWallSideMatchesFace(host_, north, kSideB), 1u);
    ExpectLinkInvariant(host_);
}

TEST_F(ElementEventsTest, UpdateInPlaceOfAnElementWithoutLinksOnlyAsksForItsLinks)
{
    const host::EditResult added = host_.UserAdd(WallFrom({0, 0}, {5, 0}));
    ASSERT_TRUE(added.Ok());
    ASSERT_TRUE(host_.GetEvents().IsObserved(added.guid));
    host_.GetFaults().ResetCounts();

    ASSERT_TRUE(host_.UserSetStoryLevel(0, 2.0).Ok());

    EXPECT_EQ(host_.GetFaults().CallCount(ACAPI::HostOperation::HostGetLinks), 1u);
    EXPECT_EQ(host_.GetFaults().TotalCallCount(), 1u);
}

TEST_F(ElementEventsTest, ANewWindowRebuildsItsWallWithAHoleAndItsRemovalTakesTheHoleAway)
{
    const GS::Guid wall = PutWall({0, 0}, {6, 0});
    ASSERT_EQ(TileWallSide(wall, {3, 1}).size(), 1u);

    host::Opening window;
    window.owner = wall;
    window.position = 2.0;
    window.width = 1.0;
    window.height = 1.2;
    window.sillHeight = 0.9;
    const host::EditResult added = host_.UserAdd(window);
    ASSERT_TRUE(added.Ok()) << added.message;

    EXPECT_EQ(LinkedWith(host_, added.guid, kDependency), std::vector<GS::Guid>{wall});
    EXPECT_TRUE(host_.GetEvents().IsObserved(added.guid));
    ExpectWallSideMatchesFace(host_, wall, kSideA);
    const std::vector<Ring> withHole = RingsOfCoords(ObjectOf(host_, LinkedWith(host_, wall, kSideA)[0]));
    ASSERT_EQ(withHole.size(), 2u) << "outline and the window's hole";
    // Side A of a wall along +x is its left face: x runs from the begin, so the hole spans 1.5 to 2.5.
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const API_Coord& p : withHole[1]) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y);
        maxZ = std::max(maxZ, p.y);
    }
    EXPECT_NEAR(minX, 1.5, 1e-6);
    EXPECT_NEAR(maxX, 2.5, 1e-6);
    EXPECT_NEAR(minZ, 0.9, 1e-6);
    EXPECT_NEAR(maxZ, 2.1, 1e-6);

    ASSERT_TRUE(host_.UserDelete({added.guid}).Ok());
    EXPECT_EQ(RingsOfCoords(ObjectOf(host_, LinkedWith(host_, wall, kSideA)[0])).size(), 1u);
    ExpectWallSideMatchesFace(host_, wall, kSideA);
    ExpectLinkInvariant(host_);
}

}  // namespace
