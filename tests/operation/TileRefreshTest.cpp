// The steps that the update in place and the rebuild share: the face flag read from a tile's list, the
// tile's frame on its face, and what a pass does with a tile when the wall's outline is no plain ring
// or when a slab's top moved, against a table host that records every change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ACAPI/ElementMask.hpp"
#include "GS/Handle.hpp"
#include "operation/RefreshFakeHost.hpp"
#include "operation/RetileElement.hpp"
#include "operation/TileRefresh.hpp"
#include "operation/UpdateTilesInPlace.hpp"

namespace {

using refreshtest::Param;
using refreshtest::RefreshFakeHost;

constexpr double kPi = 3.14159265358979323846;
// Fed to the flag reader as a stored value; the table expects it to count as set, as a test for
// "not equal to zero" gives, since NaN compares unequal to everything.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- kt_bSameDirection --------------------------------------------------------------------------------

struct SameDirectionCase {
    const char* name;
    std::vector<Param> params;
    // The expected flag. The rows agree with rounding halves away from zero and taking a non-zero
    // result as set: 0.5 gives 1 and true, 0.4999 gives 0 and false, -0.5 gives -1 and true.
    bool same;
};

// Besides the rounding, the rows fix how the list is searched: a list without the name reads as
// false, the whole name must match, and of two entries with the same name the later one wins, so
// 1.0 followed by 0.0 is false.
const SameDirectionCase kSameDirectionCases[] = {
    {"Missing", {{"kt_wall_length", 1.0}}, false},
    {"Zero", {{"kt_bSameDirection", 0.0}}, false},
    {"One", {{"kt_bSameDirection", 1.0}}, true},
    {"HalfRoundsAwayFromZero", {{"kt_bSameDirection", 0.5}}, true},
    {"JustBelowHalf", {{"kt_bSameDirection", 0.4999}}, false},
    {"MinusHalf", {{"kt_bSameDirection", -0.5}}, true},
    {"NaNCountsAsSet", {{"kt_bSameDirection", kNaN}}, true},
    {"TheLastOfTwoDecides", {{"kt_bSameDirection", 1.0}, {"kt_bSameDirection", 0.0}}, false},
    {"ANameOnlyStartingSoDoesNotCount", {{"kt_bSameDirectionX", 1.0}}, false},
};

class SameDirectionFlagTest : public ::testing::TestWithParam<SameDirectionCase> {};

TEST_P(SameDirectionFlagTest, ReadsTheTilesFaceFlag)
{
    // The test owns this handle. The check that follows is an EXPECT, which goes on after a
    // failure, so the handle is released either way; an ASSERT would leave the test before the
    // release.
    GSHandle params = RefreshFakeHost::MakeParams(GetParam().params);
    EXPECT_EQ(ReadSameDirection(params), GetParam().same);
    BMKillHandle(&params);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameDirectionFlagTest, ::testing::ValuesIn(kSameDirectionCases),
                         [](const ::testing::TestParamInfo<SameDirectionCase>& info) { return std::string(info.param.name); });

TEST(SameDirectionFlagTable, IsNotEmpty) { EXPECT_GT(sizeof kSameDirectionCases / sizeof kSameDirectionCases[0], 0u); }

// A null handle must be answered with false, so callers need no check of their own before they
// ask.
TEST(SameDirectionFlag, NoListIsNotSet) { EXPECT_FALSE(ReadSameDirection(nullptr)); }

// ---- The tile's frame on its face -----------------------------------------------------------------------

struct FrameCase {
    const char* name;
    bool flipped;
    // The tile's flag, given to ComputeWallTileFrame. In the rows true goes with face side 0 and
    // false with side 1, whether or not the wall is flipped.
    bool same;
    int side;
    // Where the tile starts. Unflipped, face 1 lies at y = 0.1 and face 0 at 0.1 - 0.3 = -0.2;
    // flipping changes the signs to -0.1 and 0.2.
    API_Coord position;
    // Either 0 or pi. With pi the tile starts at the wall's end, x = 10, and runs back towards x =
    // 0, so position and angle have to change together.
    double angle;
};

// A wall from (0, 0) to (10, 0), 0.3 thick, face 1 at 0.1 from the reference line: face 0 at 0.2.
// Unflipped, face 1 is left (+y) and face 0 right; flipped mirrors this.
const FrameCase kFrameCases[] = {
    {"UnflippedSide0", false, true, 0, {10.0, -0.2}, kPi},
    {"UnflippedSide1", false, false, 1, {0.0, 0.1}, 0.0},
    {"FlippedSide0", true, true, 0, {0.0, 0.2}, 0.0},
    {"FlippedSide1", true, false, 1, {10.0, -0.1}, kPi},
};

class WallTileFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WallTileFrameTest, PutsTheTileOnItsFaceLineAtTheFacesOrigin)
{
    // Zeroes the fields that are not set below, so the expected frames rest on the end points,
    // thickness, face distance and flip alone.
    API_WallType wall = {};
    wall.begin = {0.0, 0.0};
    wall.end = {10.0, 0.0};
    wall.thickness = 0.3;
    wall.faceDistance = 0.1;
    wall.flipped = GetParam().flipped;
    const WallTileFrame frame = ComputeWallTileFrame(wall, GetParam().same);
    EXPECT_EQ(frame.faceSide, GetParam().side);
    // The tolerance is needed because the offsets are sums of decimals: 0.1 - 0.3 in doubles is
    // not exactly the -0.2 of the table.
    EXPECT_NEAR(frame.position.x, GetParam().position.x, 1e-12);
    EXPECT_NEAR(frame.position.y, GetParam().position.y, 1e-12);
    EXPECT_NEAR(frame.angle, GetParam().angle, 1e-12);
    EXPECT_NEAR(frame.wallLength, 10.0, 1e-12);
    // The line keeps the reference line's direction, moved onto the face.
    EXPECT_NEAR(frame.line.c1.x, 0.0, 1e-12);
    // The line's x values are the same in every row, also where the tile's angle is pi: the tile
    // turns round, the line does not.
    EXPECT_NEAR(frame.line.c2.x, 10.0, 1e-12);
    EXPECT_NEAR(frame.line.c1.y, GetParam().position.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallTileFrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(WallTileFrameTable, IsNotEmpty) { EXPECT_GT(sizeof kFrameCases / sizeof kFrameCases[0], 0u); }

// ---- Passes against the table host ----------------------------------------------------------------------

class RefreshPassTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the count is taken once host_ and
    // table_ exist and before the fake host is installed.
    RefreshPassTest() : liveAtStart_(GS::GetLiveHandleCount()) { host_.Install(table_); }
    // Runs while host_ and table_ are still alive, so a handle that a pass left behind shows here
    // and is not hidden by the fixture's own destruction.
    void TearDown() override { EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_) << "a handle was left alive"; }

    RefreshFakeHost host_;
    // Declared after host_ and therefore destroyed before it, so the table is taken down while the
    // host installed in it still exists.
    ScopedHostTable table_;

private:
    UInt32 liveAtStart_;
};

struct Pass {
    const char* name;
    void (*run)(const API_Guid&);
};

// The tests loop over both entry points and make the same checks on each, so a step that the two
// share cannot change for one of them unnoticed.
const Pass kPasses[] = {{"UpdateInPlace", &UpdateTilesInPlace}, {"Rebuild", &RetileElement}};

TEST_F(RefreshPassTest, AWallWhoseOutlineIsNoFourCornerRingOnlyGivesItsTilesStoryAndLevel)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        // Both passes run against the same host_, so the changes of the round before must go, or
        // the count below would include them.
        host_.changes.clear();
        const API_Guid w = host_.AddWall("W", {0, 0}, {5, 0});
        host_.elements[w].header.floorInd = 2;
        host_.elements[w].wall.baseOffset = 0.4;
        // A joint left the outline with five corners.
        host_.relations[w].outline = {{0, 0.15}, {5, 0.15}, {5.15, 0}, {5, -0.15}, {0, -0.15}, {0, 0.15}};
        // The ring ends behind its sixth point. It repeats its first point to close, so six points
        // make five corners; a plain four-corner outline would have five points.
        host_.relations[w].outlineEnds = {6};
        // The stored length 9 differs from the wall's 5 on purpose: a pass that still wrote the
        // wall's length would show in the parameters.
        const API_Guid t = host_.AddObject("T", {{"kt_wall_length", 9.0}, {"kt_bSameDirection", 1.0}});
        // Position, angle and level are values that this wall would not give, so a field that
        // keeps its value can be told from one that was recomputed.
        host_.elements[t].object.pos = {7.0, 7.0};
        host_.elements[t].object.angle = 0.3;
        host_.elements[t].object.level = 5.0;
        host_.Link(w, t, 2);

        pass.run(w);

        // An ASSERT, because the lines below index the first change; without one they would read
        // past the end of the list.
        ASSERT_EQ(host_.changes.size(), 1u);
        const refreshtest::Change& c = host_.changes[0];
        EXPECT_EQ(c.record.header.floorInd, 2);
        EXPECT_TRUE(ACAPI::IsMaskFieldMarked(c.mask.header.floorInd));
        EXPECT_TRUE(ACAPI::IsMaskFieldMarked(c.mask.object.level));
        // The old level 5.0 is replaced by the wall's base offset. Story and level need no
        // outline, so they are still brought up to date.
        EXPECT_EQ(c.record.object.level, 0.4);
        // The angle must stay unmarked in the mask, and the record must still hold the old
        // position and angle, so the tile stays where it was.
        EXPECT_FALSE(ACAPI::IsMaskFieldMarked(c.mask.object.angle));
        EXPECT_EQ(c.record.object.pos.x, 7.0);
        EXPECT_EQ(c.record.object.angle, 0.3);
        EXPECT_EQ(c.params.at("kt_wall_length"), 9.0);
        EXPECT_TRUE(host_.Lines("Delete").empty());
        // Every relation that was fetched must be given back, also when its outline turned out to
        // be of no use to the pass.
        EXPECT_EQ(host_.Lines("GetWallRelation").size(), host_.Lines("DisposeWallRelation").size());
        // Drops this round's links so that the next pass starts with none and finds just the tile
        // it adds itself.
        host_.links.clear();
    }
}

struct SlabRiseCase {
    const char* name;
    bool earlierState;
    // Matters only when there is an earlier state: true stores the slab's own record, false that
    // of an unrelated wall.
    bool earlierOfTheSlab;
    double rise;  // of a tile at level 7, for a slab top now at 1.5 (1.0 before)
};

const SlabRiseCase kSlabRiseCases[] = {
    {"RisesWithTheSlabsTop", true, true, 0.5},
    {"WithoutEarlierStateTheEarlierTopCountsAsZero", false, false, 1.5},
    {"AnEarlierStateOfAnotherElementSaysTheSlabDidNotMove", true, false, 0.0},
};

// RefreshPassTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class SlabRiseTest : public RefreshPassTest, public ::testing::WithParamInterface<SlabRiseCase> {};

TEST_P(SlabRiseTest, MovesEveryTileWithTheSlabAndGivesItTheSlabsOutline)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        host_.changes.clear();
        // A square slab whose first edge runs along +y from (2, 3).
        const API_Guid s = host_.AddSlab("S", 1.5, {{{2, 3}, {2, 4}, {1, 4}, {1, 3}, {2, 3}}, {5}});
        const API_Guid other = host_.AddWall("W", {0, 0}, {5, 0});
        if (GetParam().earlierState) {
            API_ElementRecord before = host_.elements[GetParam().earlierOfTheSlab ? s : other];
            // Both kinds of record get 1.0 here. A pass that read the level without first
            // comparing the element would raise the tile by 1.5 - 1.0 = 0.5 in the wall case too,
            // where 0 is expected.
            before.slab.level = 1.0;  // for the wall these bytes are its begin: anything but a level
            host_.earlier = before;
        } else {
            host_.earlier.reset();
        }
        const API_Guid t = host_.AddObject("T", {{"kt_coords", 0.0}, {"kt_wall_length", 4.0}});
        host_.elements[t].object.level = 7.0;
        host_.Link(s, t, 4);

        pass.run(s);

        ASSERT_EQ(host_.changes.size(), 1u);
        const refreshtest::Change& c = host_.changes[0];
        // The rise is added to the tile's own level and does not replace it: 7.0 becomes 7.5 with
        // the earlier top 1.0, 8.5 without an earlier state, and stays 7.0 when the state belongs
        // to the wall.
        EXPECT_NEAR(c.record.object.level, 7.0 + GetParam().rise, 1e-12);
        // The tile is put on the first point of the slab's outline, (2, 3), and turned along the
        // first edge. That edge goes to (2, 4), straight up, which gives the angle pi / 2.
        EXPECT_EQ(c.record.object.pos.x, 2.0);
        EXPECT_EQ(c.record.object.pos.y, 3.0);
        EXPECT_NEAR(c.record.object.angle, kPi / 2.0, 1e-12);
        for (const auto& field : {c.mask.object.pos.x, c.mask.object.level, c.mask.object.angle})
            EXPECT_TRUE(ACAPI::IsMaskFieldMarked(field));
        EXPECT_EQ(c.params.at("kt_wall_length"), 4.0) << "a slab tile gets only its outline";
        host_.links.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlabRiseTest, ::testing::ValuesIn(kSlabRiseCases),
                         [](const ::testing::TestParamInfo<SlabRiseCase>& info) { return std::string(info.param.name); });

TEST(SlabRiseTable, IsNotEmpty) { EXPECT_GT(sizeof kSlabRiseCases / sizeof kSlabRiseCases[0], 0u); }

TEST_F(RefreshPassTest, ASlabWithoutPolygonOnlyGivesItsTilesTheirStory)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        host_.changes.clear();
        const API_Guid s = host_.AddSlab("S", 1.5, {});
        // Takes the polygon entry itself away, so the pass has no outline to place the tile by.
        host_.polygons.erase(s);
        const API_Guid t = host_.AddObject("T", {});
        host_.Link(s, t, 4);
        pass.run(s);
        ASSERT_EQ(host_.changes.size(), 1u);
        EXPECT_TRUE(ACAPI::IsMaskFieldMarked(host_.changes[0].mask.header.floorInd));
        EXPECT_FALSE(ACAPI::IsMaskFieldMarked(host_.changes[0].mask.object.pos));
        // The level stays unmarked although the slab has a top of 1.5: without the polygon the
        // pass leaves the height alone as well as the position.
        EXPECT_FALSE(ACAPI::IsMaskFieldMarked(host_.changes[0].mask.object.level));
        host_.links.clear();
    }
}

TEST_F(RefreshPassTest, TheRebuildChangesOnlyAWallsSideTiles)
{
    const API_Guid w = host_.AddWall("W", {0, 0}, {5, 0});
    const API_Guid stray = host_.AddObject("Stray", {});
    // The stray object is linked with flag 1 and the tile with 3. The rebuild goes by these flags,
    // the update in place does not, which gives one change against two.
    host_.Link(w, stray, 1);
    const API_Guid tile = host_.AddObject("T", {});
    host_.Link(w, tile, 3);
    RetileElement(w);
    ASSERT_EQ(host_.changes.size(), 1u);
    EXPECT_EQ(host_.NameOf(host_.changes[0].record.header.guid), "T");
    // The update in place takes every object the wall links to as its tile.
    host_.changes.clear();
    UpdateTilesInPlace(w);
    EXPECT_EQ(host_.changes.size(), 2u);
}

TEST_F(RefreshPassTest, PassesStopForASourceThatLinksToNothingOrCannotBeRead)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        host_.journal.clear();
        const API_Guid lonely = host_.AddWall("L", {0, 0}, {5, 0});
        pass.run(lonely);
        // With no links there is nothing to refresh, so the pass must end before it reads even the
        // source element.
        EXPECT_EQ(host_.Lines("GetElement").size(), 0u);
        const API_Guid unreadable = host_.AddWall("U", {0, 0}, {5, 0});
        host_.Link(unreadable, host_.AddObject("T", {}), 2);
        host_.unreadable.push_back(unreadable);
        pass.run(unreadable);
        // One read is tried, that of the source. After it fails the linked tile is not read
        // either, although the link to it was found.
        EXPECT_EQ(host_.Lines("GetElement"), std::vector<std::string>{"GetElement U"});
        // The list is not cleared between the passes, since neither of them may record a change
        // for either wall.
        EXPECT_TRUE(host_.changes.empty());
    }
}

}  // namespace
