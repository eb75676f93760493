// The rebuild of a wall's tiles through real host events: a wall abutting a tiled face is added or
// deleted by the user, and the face's polygons grow or shrink in number.
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "TileChecks.hpp"

namespace {

using namespace tilecheck;

// Each test first lays walls and tiles one side, then makes a single user edit through
// host_.UserAdd or host_.UserDelete, so that the rebuild is reached by the host's events and not
// by a direct call. Afterwards it compares the side's links, which are in tile order, with the
// tiles noted before the edit.
class RetileElementTest : public TiledProjectTest {
protected:
    // A wall from (0, 0) to (10, 0) whose +y face (side A) is cut by walls that end on its reference
    // line from y = 4 at the given x, as high as it.
    GS::Guid CutWall(const std::vector<double>& cuts)
    {
        const GS::Guid w = PutWall({0, 0}, {10, 0});
        // Put straight into the project, so they already shape the face when the side is first
        // tiled. Two cuts at 3 and 7 on the wall of length 10 leave three polygons, hence three
        // tiles.
        for (double x : cuts)
            cuts_.push_back(PutWall({x, 4}, {x, 0}));
        return w;
    }

    // The same abutting wall as CutWall places, but returned as data for host_.UserAdd, which
    // brings it in as the user's own edit.
    host::Wall Cut(double x) const
    {
        host::Wall c;
        c.begin = {x, 4};
        c.end = {x, 0};
        return c;
    }

    // Walls placed by CutWall in the order of its argument, so cuts_[0] is the first x given.
    // Walls added later by a test are not in it.
    std::vector<GS::Guid> cuts_;
};

TEST_F(RetileElementTest, ASurplusTileIsDeletedWhenAnAbuttingWallGoes)
{
    const GS::Guid w = CutWall({3.0, 7.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 3u);

    // Removing the wall at 3 leaves only the cut at 7: two polygons for three tiles. The first two
    // tiles keep their identity and take new outlines, and the third has no polygon left.
    ASSERT_TRUE(host_.UserDelete({cuts_[0]}).Ok());

    EXPECT_EQ(LinkedWith(host_, w, kSideA), (std::vector<GS::Guid>{tiles[0], tiles[1]})) << "the side's last tile went";
    EXPECT_EQ(host_.GetProject().Find(tiles[2]), nullptr);
    ExpectWallSideMatchesFace(host_, w, kSideA);
    ExpectLinkInvariant(host_);
}

TEST_F(RetileElementTest, AMissingTileIsMadeWithTheSidesLastTileSettingsAndParameterValues)
{
    const GS::Guid w = CutWall({3.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 2u);
    // Only the side's last tile is changed. The new tile must repeat these values, while tile 0
    // still has the part's grout width of 0.003, which shows which of the two served as the
    // pattern.
    EditTile(tiles[1], [](host::ObjectElement& o) {
        o.a = 2.5;
        o.optionBytes[2] = 1;  // mirrored
        SetNumber(o, kGroutParameter, 0.007);
    });

    const host::EditResult added = host_.UserAdd(Cut(7.0));
    ASSERT_TRUE(added.Ok()) << added.message;

    const std::vector<GS::Guid> now = LinkedWith(host_, w, kSideA);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], tiles[0]);
    EXPECT_EQ(now[1], tiles[1]);
    const host::ObjectElement& made = ObjectOf(host_, now[2]);
    EXPECT_EQ(made.a, 2.5);
    EXPECT_EQ(made.optionBytes[2], 1);
    EXPECT_EQ(NumberOf(made, kGroutParameter), 0.007);
    EXPECT_EQ(NumberOf(ObjectOf(host_, tiles[0]), kGroutParameter), 0.003);
    const std::vector<std::vector<Ring>> face = FreshFace(w, FaceSideOf(made));
    ASSERT_EQ(face.size(), 3u);
    EXPECT_TRUE(SameRings(RingsOfCoords(made), face[2])) << "the new tile gets the side's last polygon";
    ExpectWallSideMatchesFace(host_, w, kSideA);
    ExpectLinkInvariant(host_);
    // The new wall depends on the wall it abuts, and is observed.
    EXPECT_EQ(LinkedWith(host_, added.guid, kDependency), std::vector<GS::Guid>{w});
    EXPECT_TRUE(host_.GetEvents().IsObserved(added.guid));
}

TEST_F(RetileElementTest, TwoTilesAndFourPolygonsGiveOneNewTileForTheLastPolygon)
{
    const GS::Guid w = CutWall({2.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 2u);
    // With cuts at 2, 5 and 8 the face has four polygons when the event for the last wall arrives,
    // two more than there are tiles.
    PutWall({5, 4}, {5, 0});  // the add-on is not told of this one

    ASSERT_TRUE(host_.UserAdd(Cut(8.0)).Ok());

    const std::vector<GS::Guid> now = LinkedWith(host_, w, kSideA);
    ASSERT_EQ(now.size(), 3u) << "at most one new tile per side and pass";
    const std::vector<std::vector<Ring>> face = FreshFace(w, FaceSideOf(ObjectOf(host_, now[0])));
    ASSERT_EQ(face.size(), 4u);
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, now[0])), face[0]));
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, now[1])), face[1]));
    // Tiles 0 and 1 keep polygons 0 and 1, and the one new tile takes the last polygon, 3, rather
    // than the next free one. Polygon 2 stays bare, so the full count is waived below.
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, now[2])), face[3]));
    SideExpectation polygonTwoUntiled;
    polygonTwoUntiled.everyPolygonTiled = false;
    ExpectWallSideMatchesFace(host_, w, kSideA, polygonTwoUntiled);
    ExpectLinkInvariant(host_);
}

TEST_F(RetileElementTest, TheSidesAreNumberedApartSoOnlyTheSideWithASurplusLosesATile)
{
    const GS::Guid w = CutWall({3.0, 7.0});
    // Side B first: its tile comes before side A's in the wall's links.
    const std::vector<GS::Guid> b = TileWallSide(w, {5, -1});
    const std::vector<GS::Guid> a = TileWallSide(w, {5, 1});
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(a.size(), 3u);

    ASSERT_TRUE(host_.UserDelete({cuts_[0]}).Ok());

    // Side B is not cut and keeps its one tile. Were both sides numbered together, B's tile would
    // be number 0 and side A's numbers would all shift by one.
    EXPECT_EQ(LinkedWith(host_, w, kSideB), b);
    EXPECT_EQ(LinkedWith(host_, w, kSideA), (std::vector<GS::Guid>{a[0], a[1]}));
    ExpectWallSideMatchesFace(host_, w, kSideA);
    ExpectWallSideMatchesFace(host_, w, kSideB);
    ExpectLinkInvariant(host_);
}

TEST_F(RetileElementTest, WithoutTheLastTilesParameterValuesNoTileIsMade)
{
    const GS::Guid w = CutWall({3.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 2u);

    // A tile made without them would carry its part's default outline.
    host_.GetFaults().ResetCounts();
    // The counts are reset first so that the later check on HostCloseParameters covers this edit
    // alone: an open that failed must not be followed by a close.
    host_.GetFaults().FailFrom(ACAPI::HostOperation::HostOpenParameters, 1, APIERR_GENERAL);
    ASSERT_TRUE(host_.UserAdd(Cut(7.0)).Ok());
    host_.GetFaults().ClearRules();

    EXPECT_EQ(LinkedWith(host_, w, kSideA), tiles);
    EXPECT_EQ(host_.GetProject().Elements(host::ElementType::Object).size(), 2u);
    EXPECT_EQ(host_.GetFaults().CallCount(ACAPI::HostOperation::HostCloseParameters), 0u);
    // Two tiles now face three polygons. The tiles that exist must still have been given current
    // outlines, since each has to match a polygon of the newly cut face.
    SideExpectation oneUntiled;
    oneUntiled.everyPolygonTiled = false;
    ExpectWallSideMatchesFace(host_, w, kSideA, oneUntiled);
    ExpectLinkInvariant(host_);
}

TEST_F(RetileElementTest, ASideWhoseFaceHasNoPolygonKeepsItsTilesAndGetsNone)
{
    const GS::Guid w = CutWall({3.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 2u);
    const std::vector<Ring> before = RingsOfCoords(ObjectOf(host_, tiles[1]));

    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailFrom(ACAPI::HostOperation::HostGet3DInfo, 1, APIERR_GENERAL);
    ASSERT_TRUE(host_.UserAdd(Cut(7.0)).Ok());
    host_.GetFaults().ClearRules();

    // An empty face must not be read as a surplus of two tiles. Both stay with their old outlines,
    // which is why the side is not compared with its face here.
    EXPECT_EQ(LinkedWith(host_, w, kSideA), tiles);
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, tiles[1])), before));
    ExpectLinkInvariant(host_);
}

}  // namespace
