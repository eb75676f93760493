// The interactive placement: rounding, side segments and the side pick as pure functions; then whole
// runs against the fake host: tile part, Object tool preset, settings dialog, wall checks, zoom,
// point input with its rubber line, and what reaches the tiling.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ACAPI/ElementMask.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/Messages.hpp"
#include "operation/PlacementTestFixture.hpp"
#include "operation/TilePartIds.hpp"

namespace {

// Covers the placement in two layers. The rounding, side segment and side pick functions are
// called directly with literal coordinates; then whole runs go through TileElementsInteractively.
// A run test first adds elements to the fake host and queues dialog and point answers, which are
// consumed front to back, then starts the run and reads back what the fake recorded. The side
// segments of the current wall are shared state behind CurrentWallSideSegments(): storing an
// outline writes them and the rubber line callback reads them, so tests that use them directly set
// them first.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// The tolerance of 1e-12 absorbs floating point noise only. The order of the end points counts: a
// segment with the right ends but the wrong direction fails, and the side pick tests depend on
// that.
void ExpectSector(const API_Sector& s, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(s.c1.x, x1, 1e-12);
    EXPECT_NEAR(s.c1.y, y1, 1e-12);
    EXPECT_NEAR(s.c2.x, x2, 1e-12);
    EXPECT_NEAR(s.c2.y, y2, 1e-12);
}

// ---- RoundTo4Decimals -------------------------------------------------------------------------------

struct RoundCase {
    const char* name;
    double x;
    double expected;  // NaN: the result must be NaN
};

class RoundTo4DecimalsTest : public ::testing::TestWithParam<RoundCase> {};

// NaN is unequal to itself, so an expected NaN needs isnan instead of a comparison. The other rows
// compare exactly, which means the result must be the very double that the literal with four
// decimals gives.
TEST_P(RoundTo4DecimalsTest, TruncatesTowardZero)
{
    const RoundCase& c = GetParam();
    const double r = RoundTo4Decimals(c.x);
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(r));
    else
        EXPECT_EQ(r, c.expected);
}

// Digits after the fourth decimal are cut, not rounded: 1.57079 becomes 15707.9 ten-thousandths,
// then 15707, then 1.5707. Values too large for that step end at the limits of a 32-bit integer
// divided by 10000: 2147483647 gives 214748.3647 and -2147483648 gives -214748.3648.
const RoundCase RoundCases[] = {
    {"Positive", 1.23456, 1.2345},
    {"Negative", -1.23456, -1.2345},
    {"HalfPi", 1.5707963267948966, 1.5707},
    {"JustBelowRightAngleCut", 1.57079, 1.5707},
    {"RoundsUpNever", 1.57089999, 1.5708},
    {"Zero", 0.0, 0.0},
    {"Exact", 2.5, 2.5},
    {"NaNStaysNaN", Nan, Nan},
    {"HugeSaturates", 1e300, 214748.3647},
    {"MinusInfinitySaturates", -std::numeric_limits<double>::infinity(), -214748.3648},
};

// The row's name becomes part of the test name, so a failure points to its row. GoogleTest
// requires these names to be unique and made of letters, digits and underscores, which is why a
// decimal point in a name is written as an underscore.
INSTANTIATE_TEST_SUITE_P(Table, RoundTo4DecimalsTest, ::testing::ValuesIn(RoundCases),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST(RoundTo4DecimalsTable, IsNotEmpty) { EXPECT_GT(sizeof(RoundCases) / sizeof(RoundCases[0]), 0u); }

// ---- Side segments ----------------------------------------------------------------------------------

TEST(StoreWallSideSegments, LongFirstEdgeGivesSideAFromCorner1To2)
{
    // The segments outlive a single test. Clearing them first makes sure that the values checked
    // below were written by this call and not left by an earlier one.
    CurrentWallSideSegments() = {};
    const API_Coord corners[4] = {{0, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}};
    // The first edge runs (0, 0.15) → (5, 0.15), along the wall vector (5, 0), so it is side A.
    // Side B is the opposite edge taken from corner 4 to corner 3, against the ring's order, so
    // that both sides run the same way.
    StoreWallSideSegments({5, 0}, corners);
    ExpectSector(CurrentWallSideSegments().sideA, 0, 0.15, 5, 0.15);
    ExpectSector(CurrentWallSideSegments().sideB, 0, -0.15, 5, -0.15);
}

// Side A follows the ring's first edge, not a fixed side of the wall. Here that edge runs from x =
// 5 to x = 0, so side A lies at y = -0.15 and both segments run against the wall's direction. The
// pick therefore can't assume that side A is on the left.
TEST(StoreWallSideSegments, AntiparallelFirstEdgeStillRunsAlongTheWall)
{
    CurrentWallSideSegments() = {};
    const API_Coord corners[4] = {{5, -0.15}, {0, -0.15}, {0, 0.15}, {5, 0.15}};
    StoreWallSideSegments({5, 0}, corners);
    ExpectSector(CurrentWallSideSegments().sideA, 5, -0.15, 0, -0.15);
    ExpectSector(CurrentWallSideSegments().sideB, 5, 0.15, 0, 0.15);
}

// The first edge (0, 0.15) → (0, -0.15) crosses the wall's thickness, so the long sides are the
// other two edges: corner 1 to 4 for side A and corner 2 to 3 for side B. The result equals that
// of the ring that starts with a long edge.
TEST(StoreWallSideSegments, ShortFirstEdgeGivesSideAFromCorner1To4)
{
    CurrentWallSideSegments() = {};
    const API_Coord corners[4] = {{0, 0.15}, {0, -0.15}, {5, -0.15}, {5, 0.15}};
    StoreWallSideSegments({5, 0}, corners);
    ExpectSector(CurrentWallSideSegments().sideA, 0, 0.15, 5, 0.15);
    ExpectSector(CurrentWallSideSegments().sideB, 0, -0.15, 5, -0.15);
}

TEST(StoreWallSideSegments, OutlineThatIsNotAFourCornerRingKeepsThePreviousSegments)
{
    // Recognisable values, so that a partial overwrite by the rejected outline would show in
    // either segment.
    const WallSideSegments previous = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
    CurrentWallSideSegments() = previous;
    API_WallType wall = {};
    wall.end = {5, 0};
    API_WallRelationRecord relation = {};
    // Entry 0 is a filler and the ring starts at index 1. It ends at index 6 with a copy of its
    // first corner, which makes five distinct corners. A four-corner ring would end at 5: four
    // corners and the closing copy.
    const API_Coord coords[] = {{0, 0}, {0, 0.15}, {2, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}, {0, 0.15}};
    relation.coords = BMAllocateHandle(sizeof coords);
    std::memcpy(*relation.coords, coords, sizeof coords);
    const Int32 ends[] = {0, 6};
    relation.contourEnds = BMAllocateHandle(sizeof ends);
    std::memcpy(*relation.contourEnds, ends, sizeof ends);

    EXPECT_FALSE(StoreWallSideSegmentsFromOutline(wall, relation));
    ExpectSector(CurrentWallSideSegments().sideA, 1, 2, 3, 4);
    ExpectSector(CurrentWallSideSegments().sideB, 5, 6, 7, 8);

    // A contour end of 5 over a coordinate list too short for it is no ring either.
    BMReallocHandle(relation.coords, 4 * sizeof(API_Coord));
    // An end index of 5 needs six entries, 0 to 5, but the handle now holds four. The contour end
    // alone looks right here, so the size of the list has to be checked before the corners are
    // read.
    reinterpret_cast<Int32*>(*relation.contourEnds)[1] = 5;
    EXPECT_FALSE(StoreWallSideSegmentsFromOutline(wall, relation));
    ExpectSector(CurrentWallSideSegments().sideA, 1, 2, 3, 4);

    // The test built the relation by hand, so it also owns both handles and frees them itself.
    BMKillHandle(&relation.coords);
    BMKillHandle(&relation.contourEnds);
}

// ---- The side pick ----------------------------------------------------------------------------------

struct PickCase {
    const char* name;
    WallSideSegments segments;
    API_Coord wallBegin;
    API_Coord wallEnd;
    API_Coord click;
    // The expected return value of PickWallSide: true for side A, false for side B.
    bool sideIsA;
    // The expected output segment, with its direction.
    API_Sector segment;
};

class PickWallSideTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickWallSideTest, PicksTheNearerSideAndOrientsItsSegment)
{
    const PickCase& c = GetParam();
    // Starts zeroed, so a pick that returned the right side but left the segment unwritten would
    // fail against the expected coordinates.
    API_Sector segment = {};
    EXPECT_EQ(PickWallSide(c.segments, c.wallBegin, c.wallEnd, c.click, &segment), c.sideIsA);
    ExpectSector(segment, c.segment.c1.x, c.segment.c1.y, c.segment.c2.x, c.segment.c2.y);
}

// The centred wall (0, 0) → (5, 0), 0.3 thick; the same wall with its reference line on face 1
// (offsets [−0.3, 0]) and on face 0 (offsets [0, 0.3]); and a wall along −x.
const WallSideSegments Centred = {{{0, 0.15}, {5, 0.15}}, {{0, -0.15}, {5, -0.15}}};
const WallSideSegments RefOnSideA = {{{0, 0}, {5, 0}}, {{0, -0.3}, {5, -0.3}}};
const WallSideSegments RefOnSideB = {{{0, 0.3}, {5, 0.3}}, {{0, 0}, {5, 0}}};
const WallSideSegments AlongMinusX = {{{5, -0.15}, {0, -0.15}}, {{5, 0.15}, {0, 0.15}}};

// In every row the returned segment has the wall's body on its right. Side A of the centred wall
// runs (0, 0.15) → (5, 0.15) with the body below it, so it is kept; side B runs the same way with
// the body on its left, so it is reversed to (5, -0.15) → (0, -0.15). The nearer side wins: a
// click at y = 0.1 is 0.05 from side A and 0.25 from side B. An equal distance, as at y = 0, goes
// to side B.
const PickCase PickCases[] = {
    {"ClickAboveGivesSideA", Centred, {0, 0}, {5, 0}, {2, 1}, true, {{0, 0.15}, {5, 0.15}}},
    {"ClickBelowGivesSideBReversed", Centred, {0, 0}, {5, 0}, {2, -1}, false, {{5, -0.15}, {0, -0.15}}},
    {"ClickMidwayGivesSideB", Centred, {0, 0}, {5, 0}, {2, 0}, false, {{5, -0.15}, {0, -0.15}}},
    {"ClickInsideNearSideA", Centred, {0, 0}, {5, 0}, {2, 0.1}, true, {{0, 0.15}, {5, 0.15}}},
    // Side A's begin on the reference line: reversed only when side B lies left, which it does not.
    {"SideAOnLineOppositeRight", RefOnSideA, {0, 0}, {5, 0}, {2, 1}, true, {{0, 0}, {5, 0}}},
    {"SideBRightOfLineReversed", RefOnSideA, {0, 0}, {5, 0}, {2, -1}, false, {{5, -0.3}, {0, -0.3}}},
    // Side B's begin on the line and side A left of it: side B is reversed.
    {"SideBOnLineOppositeLeftReversed", RefOnSideB, {0, 0}, {5, 0}, {2, -1}, false, {{5, 0}, {0, 0}}},
    {"SideALeftOfLine", RefOnSideB, {0, 0}, {5, 0}, {2, 1}, true, {{0, 0.3}, {5, 0.3}}},
    // Running along −x, side A lies at −y: left of the wall, kept as it is.
    {"MinusXSideA", AlongMinusX, {5, 0}, {0, 0}, {2, -1}, true, {{5, -0.15}, {0, -0.15}}},
    {"MinusXSideBReversed", AlongMinusX, {5, 0}, {0, 0}, {2, 1}, false, {{0, 0.15}, {5, 0.15}}},
};

INSTANTIATE_TEST_SUITE_P(Table, PickWallSideTest, ::testing::ValuesIn(PickCases),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(PickWallSideTable, IsNotEmpty) { EXPECT_GT(sizeof(PickCases) / sizeof(PickCases[0]), 0u); }

TEST(PickWallSide, SegmentCoversOnlyThePartFacingTheOtherSide)
{
    // Side A longer at its end than side B (a corner cut back on B): A's segment stops above B's end.
    const WallSideSegments segments = {{{0, 0.15}, {5.15, 0.15}}, {{0, -0.15}, {4.85, -0.15}}};
    API_Sector segment = {};
    EXPECT_TRUE(PickWallSide(segments, {0, 0}, {5, 0}, {2, 1}, &segment));
    // The sides overlap from x = 0 to the smaller of the two ends, 5.15 and 4.85, so 0.3 of side A
    // is left out.
    ExpectSector(segment, 0, 0.15, 4.85, 0.15);
}

// ---- The rubber line --------------------------------------------------------------------------------

class RubberLineTest : public PlacementTest {};

// The callback receives nothing but the cursor position, so it takes the wall's sides from the
// shared segments, which must be stored before the first cursor move. The cursor's z is used for
// both ends of the line.
TEST_F(RubberLineTest, DrawsTheNearerSideAtTheCursorsHeight)
{
    CurrentWallSideSegments() = Centred;
    SideRubberLineCallback({2, 1, 0.5});
    SideRubberLineCallback({2, -1, 0.25});
    SideRubberLineCallback({2, 0, 0});  // midway: side B, as the pick
    ASSERT_EQ(fake.rubberLines.size(), 3u);
    const API_RubberLineRecord& a = fake.rubberLines[0];
    EXPECT_EQ(a.lineKind, 2);
    EXPECT_DOUBLE_EQ(a.begin.x, 0);
    EXPECT_DOUBLE_EQ(a.begin.y, 0.15);
    EXPECT_DOUBLE_EQ(a.begin.z, 0.5);
    EXPECT_DOUBLE_EQ(a.end.x, 5);
    EXPECT_DOUBLE_EQ(a.end.y, 0.15);
    EXPECT_DOUBLE_EQ(a.end.z, 0.5);
    // Side B is drawn in its stored direction, ending at x = 5. The reversal that the pick applies
    // to this side does not show in the rubber line.
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fake.rubberLines[i].lineKind, 2);
        EXPECT_DOUBLE_EQ(fake.rubberLines[i].begin.y, -0.15);
        EXPECT_DOUBLE_EQ(fake.rubberLines[i].end.x, 5);
        EXPECT_DOUBLE_EQ(fake.rubberLines[i].end.y, -0.15);
    }
    EXPECT_DOUBLE_EQ(fake.rubberLines[1].end.z, 0.25);
}

// ---- Whole runs -------------------------------------------------------------------------------------

class TileElementsInteractivelyTest : public PlacementTest {
protected:
    // Queues one accepted settings dialog with the wall part chosen. Each opening of the dialog
    // uses up one answer, so a test queues as many as the run should need.
    void AcceptWallPart() { fake.dialogAnswers.push_back({true, WallPart}); }
    // Queues one point input that is not cancelled. The fake passes the positions in path to the
    // rubber line callback in order and then returns the click; an empty path draws no line.
    void Click(API_Coord3D at, std::vector<API_Coord3D> path = {})
    {
        fake.pointAnswers.push_back({std::move(path), false, at});
    }
};

// Follows one wall through the complete run in the order of its steps: part search, tool preset,
// dialog, zoom, point input and tiling. The later tests change one condition each and check just
// the steps that it affects.
TEST_F(TileElementsInteractivelyTest, WallRunPresetsTheToolZoomsPicksAndTilesTheClickedSide)
{
    const API_Guid wall = AddStraightWall();
    AcceptWallPart();
    Click({2, 1, 0}, {{2, 1, 0.5}, {2, -1, 0.5}, {2, 0, 0.5}});

    TileElementsInteractively({wall});

    EXPECT_EQ(fake.searched, std::vector<std::string>{WallTilePartId});

    // The Object tool is preset to the part: A, B and the index marked, nothing else.
    ASSERT_EQ(fake.defaultsChanges.size(), 1u);
    const PlacementDefaultsChange& change = fake.defaultsChanges[0];
    EXPECT_EQ(change.record.object.libIndex, WallPart);
    EXPECT_DOUBLE_EQ(change.record.object.a, 0.5);
    EXPECT_DOUBLE_EQ(change.record.object.b, 0.25);
    EXPECT_TRUE(change.record.object.mirrored) << "the user's other settings stay";
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(change.mask.object.libIndex));
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(change.mask.object.a));
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(change.mask.object.b));
    // A marked field has one non-zero byte at its offset, so three marked fields give three
    // non-zero bytes. Counting over the whole mask, header included, also catches a field marked
    // by accident, which would overwrite a setting of the user.
    const auto* maskBytes = reinterpret_cast<const unsigned char*>(&change.mask);
    int marked = 0;
    for (std::size_t i = 0; i < sizeof(change.mask); ++i)
        marked += maskBytes[i] != 0 ? 1 : 0;
    EXPECT_EQ(marked, 3);
    ASSERT_TRUE(change.hadParams);
    EXPECT_DOUBLE_EQ(change.params.at("kt_refside"), 9.0) << "the part's own default list";

    ASSERT_EQ(fake.dialogsOpened.size(), 1u);
    EXPECT_EQ(fake.dialogsOpened[0].type, UInt32{API_ObjectID});
    EXPECT_EQ(fake.dialogsOpened[0].variation, API_ObjectVariation);

    ASSERT_EQ(fake.zoomBoxes.size(), 1u);
    // The box reaches 3 beyond the wall's end points (0, 0) and (5, 0): x from 0 - 3 to 5 + 3 and
    // y from -3 to 3. The wall's thickness is not added, or y would reach 3.15.
    EXPECT_DOUBLE_EQ(fake.zoomBoxes[0].xMin, -3.0);
    EXPECT_DOUBLE_EQ(fake.zoomBoxes[0].yMin, -3.0);
    EXPECT_DOUBLE_EQ(fake.zoomBoxes[0].xMax, 8.0);
    EXPECT_DOUBLE_EQ(fake.zoomBoxes[0].yMax, 3.0);
    // Counts zoom calls that passed more than the box.
    EXPECT_EQ(fake.zoomExtraValues, 0);

    ASSERT_EQ(fake.pointRequests.size(), 1u);
    const API_GetPointRecord& request = fake.pointRequests[0];
    EXPECT_EQ(std::u16string(request.prompt),
              u"Click onto a side of the highlighted wall, where you want to place tiles.");
    EXPECT_TRUE(request.changeCursorForms);
    for (UInt32 form : request.cursorForms)
        EXPECT_EQ(form, 36u);
    EXPECT_TRUE(fake.pointInputHadCallback);

    // The rubber line follows the cursor: side A, then side B, then side B at the midway point.
    ASSERT_EQ(fake.rubberLines.size(), 3u);
    EXPECT_DOUBLE_EQ(fake.rubberLines[0].begin.y, 0.15);
    EXPECT_DOUBLE_EQ(fake.rubberLines[1].begin.y, -0.15);
    EXPECT_DOUBLE_EQ(fake.rubberLines[2].begin.y, -0.15);
    EXPECT_DOUBLE_EQ(fake.rubberLines[2].begin.z, 0.5);

    // Side A with the segment (0, 0.15) → (5, 0.15): runs with the unflipped wall, so face flag false.
    EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall}) << "the wall was tiled";
    const PlacementParameterValues run = RunParameters();
    EXPECT_DOUBLE_EQ(run.at("kt_wall_length"), 5.0);
    EXPECT_DOUBLE_EQ(run.at("kt_wall_height"), 3.0);
    EXPECT_DOUBLE_EQ(run.at("kt_bSameDirection"), 0.0);
    EXPECT_TRUE(fake.alerts.empty());
}

// Only the click differs from the full run above. A click below the wall picks side B, whose
// segment comes back reversed; the length stays 5 because the direction does not affect it.
TEST_F(TileElementsInteractivelyTest, ClickOnSideBTilesTheReversedSegment)
{
    const API_Guid wall = AddStraightWall();
    AcceptWallPart();
    Click({2, -1, 0});

    TileElementsInteractively({wall});

    EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall});
    // (5, −0.15) → (0, −0.15) runs against the unflipped wall: face flag true.
    EXPECT_DOUBLE_EQ(RunParameters().at("kt_bSameDirection"), 1.0);
    EXPECT_DOUBLE_EQ(RunParameters().at("kt_wall_length"), 5.0);
}

TEST_F(TileElementsInteractivelyTest, MissingTilePartShowsMessage14AndOpensNoDialog)
{
    const API_Guid wall = AddStraightWall();
    // Makes the library search fail. The accepted dialog answer is queued all the same, so the
    // missing dialog is due to the failed search and not to a user who cancels.
    fake.parts.erase(WallTilePartId);
    AcceptWallPart();

    TileElementsInteractively({wall});

    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgLibraryNotFound});
    EXPECT_TRUE(fake.dialogsOpened.empty());
    EXPECT_TRUE(fake.defaultsChanges.empty());
    EXPECT_TRUE(fake.pointRequests.empty());
}

// The choice is checked after each accepted dialog. Two wrong parts give two alerts and two more
// openings, three in all. The preset comes before this loop, so it is recorded once and reopening
// does not put the tool back to the tile part.
TEST_F(TileElementsInteractivelyTest, OtherPartShowsMessage16AndReopensTheDialogUntilTheTilePart)
{
    const API_Guid wall = AddStraightWall();
    fake.dialogAnswers.push_back({true, OtherPart});
    fake.dialogAnswers.push_back({true, OtherPart});
    AcceptWallPart();
    Click({2, 1, 0});

    TileElementsInteractively({wall});

    EXPECT_EQ(fake.alerts, (std::vector<Int32>{MsgNotATilePart, MsgNotATilePart}));
    EXPECT_EQ(fake.dialogsOpened.size(), 3u);
    EXPECT_EQ(fake.defaultsChanges.size(), 1u) << "the tool is not preset again";
    EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall});
}

// The wrong part was already reported, so leaving the reopened dialog adds no second alert and the
// run ends before any wall is shown for picking.
TEST_F(TileElementsInteractivelyTest, CancelAfterMessage16EndsWithoutAnotherMessage)
{
    const API_Guid wall = AddStraightWall();
    fake.dialogAnswers.push_back({true, OtherPart});
    fake.dialogAnswers.push_back({false, 0});

    TileElementsInteractively({wall});

    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgNotATilePart});
    EXPECT_EQ(fake.dialogsOpened.size(), 2u);
    EXPECT_TRUE(fake.pointRequests.empty());
    EXPECT_TRUE(fake.observed.empty());
}

// Cancelling is a normal way out: no alert, and neither zoom nor point input follows.
TEST_F(TileElementsInteractivelyTest, CancellingTheDialogTilesNothing)
{
    const API_Guid wall = AddStraightWall();
    fake.dialogAnswers.push_back({false, 0});

    TileElementsInteractively({wall});

    EXPECT_TRUE(fake.alerts.empty());
    EXPECT_TRUE(fake.zoomBoxes.empty());
    EXPECT_TRUE(fake.pointRequests.empty());
    EXPECT_TRUE(fake.observed.empty());
    EXPECT_TRUE(fake.created.empty());
}

TEST_F(TileElementsInteractivelyTest, CancellingTheClickTilesNothingNotEvenEarlierElements)
{
    const API_Guid slab = fake.AddSlab({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const API_Guid wall = AddStraightWall();
    fake.dialogAnswers.push_back({true, SlabPart});
    // The cursor moves once, which draws one rubber line, and then the input is cancelled.
    fake.pointAnswers.push_back({{{2, 1, 0}}, true, {}});

    TileElementsInteractively({slab, wall});

    // The slab stands first and needs no click, yet it is not tiled either. Picks for all walls
    // are collected before the first tile is placed, so a cancelled click leaves the model
    // untouched.
    EXPECT_EQ(fake.pointRequests.size(), 1u);
    EXPECT_EQ(fake.rubberLines.size(), 1u);
    EXPECT_TRUE(fake.alerts.empty());
    EXPECT_TRUE(fake.observed.empty());
    EXPECT_TRUE(fake.created.empty());
    // The run's list is released all the same (the fixture checks that no handle is left).
    EXPECT_EQ(RunParameters().count("kt_coords"), 1u);
}

// The first element alone decides which tile part is searched and preset. The wall that follows is
// tiled with the slab part, and no search for the wall part takes place.
TEST_F(TileElementsInteractivelyTest, SlabFirstChoosesTheSlabPartForTheWallToo)
{
    const API_Guid slab = fake.AddSlab({{2, 3}, {2, 4}, {1, 4}, {1, 3}}, 0.5, 0.25);
    const API_Guid wall = AddStraightWall();
    fake.dialogAnswers.push_back({true, SlabPart});
    Click({2, -1, 0});

    TileElementsInteractively({slab, wall});

    EXPECT_EQ(fake.searched, std::vector<std::string>{SlabTilePartId});
    ASSERT_EQ(fake.defaultsChanges.size(), 1u);
    EXPECT_EQ(fake.defaultsChanges[0].record.object.libIndex, SlabPart);
    // Only the wall is zoomed to and picked; the slab gets no segment.
    EXPECT_EQ(fake.zoomBoxes.size(), 1u);
    EXPECT_EQ(fake.pointRequests.size(), 1u);

    // The slab's one tile is of the slab part at its first vertex; then the wall is tiled with the
    // same template and list.
    ASSERT_EQ(fake.created.size(), 1u);
    EXPECT_EQ(fake.created[0].object.libIndex, SlabPart);
    EXPECT_DOUBLE_EQ(fake.created[0].object.pos.x, 2.0);
    EXPECT_DOUBLE_EQ(fake.created[0].object.pos.y, 3.0);
    ASSERT_FALSE(fake.links.empty());
    EXPECT_EQ(fake.links[0].from, slab);
    EXPECT_EQ(fake.links[0].flag, 4u);
    // Elements are tiled in the order in which they were passed in.
    EXPECT_EQ(fake.observed, (std::vector<API_Guid>{slab, wall}));
}

struct WallCheckCase {
    const char* name;
    double firstSlant;
    double secondSlant;
    double arcAngle;
    // Selects the branch in the test: either the run completes, or this alert is the only one
    // shown.
    Int32 message;  // 0: the wall passes
};

// The test needs both the run helpers and a parameter. TestWithParam would bring in a second test
// base class, so the parameter comes from the bare interface.
class WallCheckTest : public TileElementsInteractivelyTest, public ::testing::WithParamInterface<WallCheckCase> {};

TEST_P(WallCheckTest, SlantAndArcLimits)
{
    const WallCheckCase& c = GetParam();
    const API_Guid wall = AddStraightWall();
    // Changes the stored record in place, so the run reads these angles when it fetches the wall.
    fake.Record(wall).wall.firstSlantAngle = c.firstSlant;
    fake.Record(wall).wall.secondSlantAngle = c.secondSlant;
    fake.Record(wall).wall.arcAngle = c.arcAngle;
    AcceptWallPart();
    // The click is queued for the failing rows too. A wall that wrongly passed the check would
    // then be picked and tiled, and the empty observed list would catch it.
    Click({2, 1, 0});

    TileElementsInteractively({wall});

    if (c.message == 0) {
        EXPECT_TRUE(fake.alerts.empty());
        EXPECT_EQ(fake.pointRequests.size(), 1u);
        EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall});
    } else {
        EXPECT_EQ(fake.alerts, std::vector<Int32>{c.message});
        EXPECT_TRUE(fake.zoomBoxes.empty());
        EXPECT_TRUE(fake.pointRequests.empty());
        EXPECT_TRUE(fake.observed.empty());
    }
}

constexpr double Right = 1.5707963267948966;

// The slant limits fit a comparison after cutting to four decimals: a right angle becomes 1.5707,
// and so does 1.57079, while 1.5708 stays 1.5708 and 1.57069 becomes 1.5706. NaN equals nothing
// and counts as slanted. The arc angle passes up to and including 1e-5 and is limited by its size,
// whatever its sign. The slant is tested first, so a wall that is both slanted and curved gets the
// slant message.
const WallCheckCase WallCheckCases[] = {
    {"Vertical", Right, Right, 0.0, 0},
    {"FirstSlant1_57079Passes", 1.57079, Right, 0.0, 0},
    {"FirstSlant1_5708Fails", 1.5708, Right, 0.0, MsgSlantedWall},
    {"FirstSlant1_57069Fails", 1.57069, Right, 0.0, MsgSlantedWall},
    {"SecondSlant1_5708Fails", Right, 1.5708, 0.0, MsgSlantedWall},
    {"SlantNaNFails", Nan, Right, 0.0, MsgSlantedWall},
    {"SlantedAndCurvedGivesSlanted", 1.2, Right, 0.5, MsgSlantedWall},
    {"Arc1e_5Passes", Right, Right, 1e-5, 0},
    {"Arc1_1e_5Fails", Right, Right, 1.1e-5, MsgCurvedWall},
    {"NegativeArcFails", Right, Right, -1.1e-5, MsgCurvedWall},
};

INSTANTIATE_TEST_SUITE_P(Table, WallCheckTest, ::testing::ValuesIn(WallCheckCases),
                         [](const ::testing::TestParamInfo<WallCheckCase>& info) { return std::string(info.param.name); });

TEST(WallCheckTable, IsNotEmpty) { EXPECT_GT(sizeof(WallCheckCases) / sizeof(WallCheckCases[0]), 0u); }

// Each wall is checked just before its own pick, not all of them up front. The user therefore
// answers for the first wall before the second is rejected, and the second click stays in the
// queue. Tiling waits for all picks, so the first wall remains untiled as well.
TEST_F(TileElementsInteractivelyTest, SlantedSecondWallEndsTheRunAfterTheFirstPick)
{
    const API_Guid first = AddStraightWall();
    const API_Guid second = fake.AddWall({0, 5}, {5, 5});
    fake.Record(second).wall.secondSlantAngle = 1.4;
    AcceptWallPart();
    Click({2, 1, 0});
    Click({2, 6, 0});

    TileElementsInteractively({first, second});

    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgSlantedWall});
    EXPECT_EQ(fake.pointRequests.size(), 1u);
    EXPECT_TRUE(fake.observed.empty()) << "not even the first wall is tiled";
    EXPECT_TRUE(fake.created.empty());
}

TEST_F(TileElementsInteractivelyTest, WallWithoutFourCornerOutlineUsesThePreviousSegments)
{
    const API_Guid first = AddStraightWall();
    const API_Guid second = fake.AddWall({0, 10}, {5, 10});
    // Six corners (a joint's extra point) and the closing copy.
    fake.outlines[second] = {{0, 10.15}, {2, 10.15}, {5, 10.15}, {5, 9.85}, {0, 9.85}, {0, 9.9}, {0, 10.15}};
    AcceptWallPart();
    Click({2, 1, 0});
    // Only this click has a cursor path, so the single rubber line belongs to the second wall even
    // though it is drawn at the first wall's y = 0.15.
    Click({2, 11, 0}, {{2, 11, 0}});

    TileElementsInteractively({first, second});

    ASSERT_EQ(fake.rubberLines.size(), 1u);
    EXPECT_DOUBLE_EQ(fake.rubberLines[0].begin.y, 0.15) << "the first wall's side A";
    EXPECT_DOUBLE_EQ(fake.rubberLines[0].end.x, 5.0);
    EXPECT_EQ(fake.observed, (std::vector<API_Guid>{first, second}));
}

// The type of the first element decides which part to look for, so a failed read ends the run
// before the search.
TEST_F(TileElementsInteractivelyTest, UnreadableFirstElementEndsSilently)
{
    const API_Guid wall = AddStraightWall();
    fake.unreadable.push_back(wall);
    AcceptWallPart();

    TileElementsInteractively({wall});

    EXPECT_TRUE(fake.searched.empty());
    EXPECT_TRUE(fake.alerts.empty());
    EXPECT_TRUE(fake.dialogsOpened.empty());
}

// The same error hits twice: the preset is skipped, and after the accepted dialog the choice can't
// be read back. The second queued answer would be taken if the run opened the dialog again; a
// count of one shows that it does not.
TEST_F(TileElementsInteractivelyTest, UnreadableAcceptedDefaultsEndTheRunWithoutMessage)
{
    const API_Guid wall = AddStraightWall();
    fake.objectDefaultsError = APIERR_GENERAL;
    AcceptWallPart();
    AcceptWallPart();

    TileElementsInteractively({wall});

    EXPECT_TRUE(fake.defaultsChanges.empty()) << "the preset could not read the tool either";
    EXPECT_EQ(fake.dialogsOpened.size(), 1u);
    EXPECT_TRUE(fake.alerts.empty());
    EXPECT_TRUE(fake.pointRequests.empty());
}

// The preset needs the part's own size and parameters, so it is skipped when they can't be read.
// That is no reason to stop: the dialog still supplies the tile part, and the wall is picked and
// tiled as usual.
TEST_F(TileElementsInteractivelyTest, UnreadablePartParametersLeaveTheToolAsItWas)
{
    const API_Guid wall = AddStraightWall();
    fake.partParametersError = APIERR_BADID;
    AcceptWallPart();
    Click({2, 1, 0});

    TileElementsInteractively({wall});

    EXPECT_TRUE(fake.defaultsChanges.empty());
    EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall}) << "the run goes on with the dialog's choice";
}

}  // namespace
