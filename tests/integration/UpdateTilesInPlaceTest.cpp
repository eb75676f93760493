// The update in place through real host events: the story's level moves (every observed element is
// told to update in place), a slab or a wall is changed by the user. What the face looks like when the
// event comes is set up beforehand in the project, as the add-on would find it.
#include <cmath>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "TileChecks.hpp"
#include "model/HostPolygon.hpp"

namespace {

using namespace tilecheck;

constexpr double kHalfPiLiteral = 1.5707963268;  // the angle list's value for an open wall end

class UpdateTilesInPlaceTest : public TiledProjectTest {
protected:
    // Every observed element is told to update in place.
    void MoveStory()
    {
        storyLevel_ += 1.0;
        ASSERT_TRUE(host_.UserSetStoryLevel(0, storyLevel_).Ok());
    }

    // A wall from (0, 0) to (10, 0) whose +y face (side A) is cut by walls abutting it at the given x,
    // each ending on the reference line from y = 4.
    GS::Guid CutWall(const std::vector<double>& cuts)
    {
        const GS::Guid w = PutWall({0, 0}, {10, 0});
        for (double x : cuts)
            cuts_.push_back(PutWall({x, 4}, {x, 0}));
        return w;
    }

    std::vector<GS::Guid> cuts_;

private:
    double storyLevel_ = 0.0;
};

TEST_F(UpdateTilesInPlaceTest, TilesBehindTwoDependencyLinksReceivePolygonsByLinkPosition)
{
    const GS::Guid w = CutWall({3.0, 7.0});
    // Walls joined at both ends, tiled first: their tiling links w to them before w has any tile.
    const GS::Guid atBegin = PutWall({0, 4}, {0, 0});
    const GS::Guid atEnd = PutWall({10, 0}, {10, 4});
    TileWallSide(atBegin, {5, 2});
    TileWallSide(atEnd, {5, 2});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 3u);
    ASSERT_EQ(LinkedWith(host_, w, kDependency).size(), 2u);
    ASSERT_EQ(host_.GetLinks().LinksFrom(w)[2], tiles[0]) << "the tiles come at link positions 2, 3 and 4";

    MoveStory();

    const std::vector<std::vector<Ring>> face = FreshFace(w, FaceSideOf(ObjectOf(host_, tiles[0])));
    ASSERT_EQ(face.size(), 3u);
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, tiles[0])), face[2]));
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, tiles[1])), face[0]));
    EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, tiles[2])), face[1]));
    ExpectWallSideMatchesFace(host_, w, kSideA);
    ExpectWallSideMatchesFace(host_, atBegin, kSideA);
    ExpectLinkInvariant(host_);
}

TEST_F(UpdateTilesInPlaceTest, FewerPolygonsThanTilesShareThemByLinkPositionAndNoTileGoes)
{
    const GS::Guid w = CutWall({3.0, 7.0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {5, 1});
    ASSERT_EQ(tiles.size(), 3u);
    // The second cut no longer reaches the top: it only notches the face.
    EditWall(cuts_[1], [](host::Wall& x) { x.height = 1.0; });

    MoveStory();

    ASSERT_EQ(LinkedWith(host_, w, kSideA), tiles);
    const std::vector<std::vector<Ring>> face = FreshFace(w, FaceSideOf(ObjectOf(host_, tiles[0])));
    ASSERT_EQ(face.size(), 2u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameRings(RingsOfCoords(ObjectOf(host_, tiles[i])), face[i % 2]));
    }
    ExpectLinkInvariant(host_);
}

TEST_F(UpdateTilesInPlaceTest, AFaceWithoutPolygonKeepsTheOutlineAndStillGetsPlacementAndValues)
{
    const GS::Guid w = PutWall({0, 0}, {5, 0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {2, 1});
    ASSERT_EQ(tiles.size(), 1u);
    const std::vector<Ring> outline = RingsOfCoords(ObjectOf(host_, tiles[0]));
    EditTile(tiles[0], [](host::ObjectElement& o) {
        o.position = {8, 8};
        o.angle = 1.0;
    });

    // No 3D model can be read while the event runs: the face has no polygon.
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailFrom(ACAPI::HostOperation::HostGet3DInfo, 1, APIERR_GENERAL);
    MoveStory();
    host_.GetFaults().ClearRules();

    const host::ObjectElement& tile = ObjectOf(host_, tiles[0]);
    EXPECT_TRUE(SameRings(RingsOfCoords(tile), outline));
    EXPECT_EQ(NumberOf(tile, "kt_wall_length"), 5.0);
    const host::Param* angles = ParamOf(tile, "kt_angles");
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles->numbers, (std::vector<double>{kHalfPiLiteral, kHalfPiLiteral}));
    ExpectWallSideMatchesFace(host_, w, kSideA);  // placement restored; the kept outline is still the face
}

TEST_F(UpdateTilesInPlaceTest, ATileWithoutKtBSameDirectionIsTakenForASide1Tile)
{
    const GS::Guid w = PutWall({0, 0}, {5, 0});
    bool sideIsA = true;
    const std::vector<GS::Guid> tiles = TileWallSide(w, {2, -1}, &sideIsA);
    ASSERT_FALSE(sideIsA);
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_EQ(FaceSideOf(ObjectOf(host_, tiles[0])), 0) << "the -y face of a wall along +x is its side 0";
    EditTile(tiles[0], [](host::ObjectElement& o) { RemoveParam(o, "kt_bSameDirection"); });

    MoveStory();

    // Side 1 of an unflipped wall lies left of it: the tile moves onto the +y face.
    const host::ObjectElement& tile = ObjectOf(host_, tiles[0]);
    EXPECT_NEAR(tile.position.x, 0.0, 1e-9);
    EXPECT_NEAR(tile.position.y, 0.15, 1e-9);
    EXPECT_NEAR(tile.angle, 0.0, 1e-9);
    EXPECT_EQ(ParamOf(tile, "kt_bSameDirection"), nullptr) << "a missing parameter is not added";
    EXPECT_TRUE(SameRings(RingsOfCoords(tile), FreshFace(w, 1).at(0)));
}

TEST_F(UpdateTilesInPlaceTest, ConnectionAnglesAccumulateOverTheTilesOfOnePass)
{
    const GS::Guid w = PutWall({0, 0}, {5, 0});
    const std::vector<GS::Guid> a = TileWallSide(w, {2, 1});
    const std::vector<GS::Guid> b = TileWallSide(w, {2, -1});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);

    MoveStory();

    // A free-standing wall's side gives the list [π/2, π/2]; the second tile gets the first's values first.
    const host::Param* first = ParamOf(ObjectOf(host_, a[0]), "kt_angles");
    const host::Param* second = ParamOf(ObjectOf(host_, b[0]), "kt_angles");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->dim1, 1);
    EXPECT_EQ(first->numbers, (std::vector<double>{kHalfPiLiteral, kHalfPiLiteral}));
    EXPECT_EQ(second->dim1, 2);
    EXPECT_EQ(second->numbers, (std::vector<double>(4, kHalfPiLiteral)));
    ExpectWallSideMatchesFace(host_, w, kSideA);
    ExpectWallSideMatchesFace(host_, w, kSideB);
}

TEST_F(UpdateTilesInPlaceTest, ASlabRaisedByHalfAUnitRaisesItsTileByThatWhateverItsLevel)
{
    const GS::Guid s = PutSlab({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 0.2, 0.1);
    const GS::Guid tile = TileSlabTop(s);
    EditTile(tile, [](host::ObjectElement& o) { o.level = 2.0; });

    host::Slab changed = *host_.GetProject().Get<host::Slab>(s);
    changed.level += 0.5;
    changed.polygon = host::MakeHostPolygon({host::ContourInput{{{1, 1}, {6, 1}, {6, 5}, {1, 5}}, {}}});
    ASSERT_TRUE(host_.UserChange(s, changed).Ok());

    EXPECT_NEAR(ObjectOf(host_, tile).level, 2.5, 1e-12);
    ExpectSlabTileMatches(host_, s, false);
    ExpectLinkInvariant(host_);
}

TEST_F(UpdateTilesInPlaceTest, AWallWhoseRelationCannotBeReadOnlyGivesItsTilesStoryAndLevel)
{
    const GS::Guid w = PutWall({0, 0}, {5, 0});
    const std::vector<GS::Guid> tiles = TileWallSide(w, {2, 1});
    ASSERT_EQ(tiles.size(), 1u);
    EditTile(tiles[0], [](host::ObjectElement& o) {
        o.position = {8, 8};
        o.level = 2.0;
        SetNumber(o, "kt_wall_length", 9.0);
    });
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailFrom(ACAPI::HostOperation::HostGetWallRelation, 1, APIERR_GENERAL);
    MoveStory();
    host_.GetFaults().ClearRules();

    const host::ObjectElement& tile = ObjectOf(host_, tiles[0]);
    EXPECT_EQ(tile.level, 0.0);
    EXPECT_EQ(tile.position.x, 8.0);
    EXPECT_EQ(NumberOf(tile, "kt_wall_length"), 9.0);
}

// ---- The wall checks, through the user's change of a tiled free-standing wall ----------------------

struct WallCheckCase {
    const char* name;
    double firstSlant;
    double secondSlant;
    double arc;
    const char* alert;  // null: the tiles follow the change
};

const WallCheckCase kWallCheckCases[] = {
    {"SlantJustAboveTheCutPasses", 1.5707, host::kRightAngle, 0.0, nullptr},
    {"SlantJustBelowTheNextPasses", 1.57079, host::kRightAngle, 0.0, nullptr},
    {"FirstSlantOf1_5708", 1.5708, host::kRightAngle, 0.0, "Kavrin Ornavo software does not support slanted walls."},
    {"SecondSlantOf1_5708", host::kRightAngle, 1.5708, 0.0, "Kavrin Ornavo software does not support slanted walls."},
    {"SlantOf1_5", 1.5, host::kRightAngle, 0.0, "Kavrin Ornavo software does not support slanted walls."},
    {"CurvedWall", host::kRightAngle, host::kRightAngle, 0.2, "Kavrin Ornavo software does not support curved walls."},
};

class InPlaceWallCheckTest : public UpdateTilesInPlaceTest, public ::testing::WithParamInterface<WallCheckCase> {};

TEST_P(InPlaceWallCheckTest, ASlantedOrCurvedWallStopsTheUpdateWithItsMessage)
{
    const GS::Guid w = PutWall({0, 0}, {5, 0});
    const std::vector<GS::Guid> a = TileWallSide(w, {2, 1});
    const std::vector<GS::Guid> b = TileWallSide(w, {2, -1});
    ASSERT_EQ(a.size() + b.size(), 2u);

    host::Wall changed = WallData(w);
    changed.height = 2.5;
    changed.firstSlantAngle = GetParam().firstSlant;
    changed.secondSlantAngle = GetParam().secondSlant;
    changed.arcAngle = GetParam().arc;
    ASSERT_TRUE(host_.UserChange(w, changed).Ok());

    const double height = GetParam().alert == nullptr ? 2.5 : 3.0;
    for (const GS::Guid& tile : {a[0], b[0]})
        EXPECT_EQ(NumberOf(ObjectOf(host_, tile), "kt_wall_height"), height);
    if (GetParam().alert == nullptr) {
        EXPECT_TRUE(Alerts().empty());
        ExpectWallSideMatchesFace(host_, w, kSideA);
    } else {
        EXPECT_EQ(Alerts(), std::vector<std::string>{GetParam().alert}) << "one alert, and the pass stops";
    }
    ExpectLinkInvariant(host_);
}

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceWallCheckTest, ::testing::ValuesIn(kWallCheckCases),
                         [](const ::testing::TestParamInfo<WallCheckCase>& info) { return std::string(info.param.name); });

TEST(InPlaceWallCheckTable, IsNotEmpty) { EXPECT_GT(sizeof kWallCheckCases / sizeof kWallCheckCases[0], 0u); }

}  // namespace
