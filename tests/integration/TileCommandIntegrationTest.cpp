// The tile command run in process against the simulated host, as the palette runs it: inside the
// host's undoable command, with the scripted user answering the Object settings dialog and clicking
// a side after moving the cursor. Checks the tiles, their parameters and links, the messages, the
// one undo step, and that no handle is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestTileParts.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "GS/UniString.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "library/Libraries.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/TileCommand.hpp"
#include "operation/TilePartIds.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using host::PointInputAnswer;
using host::ToolSettingsAnswer;

constexpr double Pi = 3.14159265358979323846;

// The add-on's messages as its resource file carries them.
const char* const MessageResources =
    "[STR# 32600]\n"
    "10 = No Archicad element selected!\n"
    "13 = This Archicad add-on does not \\nsupport the selected element type.\n"
    "14 = KAVRIN Ornavo library not found. \\nPlease make sure the library is loaded!\n"
    "16 = The selected object is \\nnot a wall or slab tile.\n"
    "17 = Error! \\nThis Archicad add-on does not \\nsupport the selected element type.\n"
    "19 = Kavrin Ornavo software does not support slanted walls.\n"
    "20 = Kavrin Ornavo software does not support curved walls.\n";

// The resource text above spells a line break as backslash and n, while these constants hold a
// real line break, so a matching alert also shows that the break was converted on loading. The
// texts must stay equal to their numbered entries, including the space before the break in 13, 14
// and 16.
const char* const Message10 = "No Archicad element selected!";
const char* const Message13 = "This Archicad add-on does not \nsupport the selected element type.";
const char* const Message14 = "KAVRIN Ornavo library not found. \nPlease make sure the library is loaded!";
const char* const Message16 = "The selected object is \nnot a wall or slab tile.";
const char* const Message19 = "Kavrin Ornavo software does not support slanted walls.";
const char* const Message20 = "Kavrin Ornavo software does not support curved walls.";

using testparts::TilePartText;

// A part that the scripted dialog can pick by the name Chair. It carries none of the kt_
// parameters, and the tests expect the command to turn it down with message 16.
const char* const ChairPartText =
    "uniqueId = {0C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E}-{00000000 0000-0000-0000-000000000000}\n"
    "name = Chair\na = 0.45\nb = 0.5\n"
    "param seat_height length = 0.45\n";

// Fixture that owns one simulated host with its message file. The add-on reaches the host through
// a global function table and context, so the constructor installs both and the destructor takes
// the table out again. Tile parts are not loaded here: a test calls LoadTileParts itself, which
// lets the missing library be tested too.
class TileCommandIntegrationTest : public ::testing::Test {
protected:
    TileCommandIntegrationTest() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
        // These segments live outside the fixture and would otherwise carry over from a test that
        // ran earlier in the same process.
        CurrentWallSideSegments() = WallSideSegments{};
    }

    ~TileCommandIntegrationTest() override
    {
        // The table leads into host_, which is a member and is destroyed after this body, so it is
        // reset while the host still exists.
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor. The directory name is still empty if SetUp never got as far as choosing one.
        std::error_code ignored;
        if (!resourceDir_.empty())
            std::filesystem::remove_all(resourceDir_, ignored);
    }

    void SetUp() override
    {
        // Despite the variable's name this is the test's own name. For a parameterised test it
        // contains a slash, as in SlantedOrCurvedSecondWallStopsEverything/Slanted, so the path
        // below gains one more level and create_directories is needed to make both. The interface
        // version in the name keeps builds for different hosts apart when they run side by side.
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        resourceDir_ = std::filesystem::temp_directory_path() /
                       ("ornavo-tilecommand-" + std::to_string(HostInterfaceVersion) + "-" + suite);
        std::filesystem::create_directories(resourceDir_);
        const std::filesystem::path file = resourceDir_ / "Ornavo.rsrc";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before RSOpenResourceFile reads it.
        std::ofstream(file) << MessageResources;
        module_ = RSOpenResourceFile(IO::Location(file.string()));
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        // Without this the host would not know which module holds the add-on's messages, and the
        // alert tests compare exactly those texts.
        host_.GetLibraries().SetOwnResModule(module_);
    }

    // Runs before the destructor, while host_ and its table are still in place, and also after a
    // test body that an ASSERT has cut short.
    void TearDown() override { EXPECT_EQ(host_.LeakReportText(), "") << "handles left by the command"; }

    // A failing ASSERT leaves this helper but not the calling test, which then goes on with part
    // indices of 0.
    void LoadTileParts()
    {
        const host::LoadResult wall = host_.GetLibraries().AddPartText(TilePartText(WallTilePartId, "Wall tile"), "wall.part");
        ASSERT_TRUE(wall.Ok()) << wall.message;
        wallPart_ = wall.added.at(0);
        const host::LoadResult slab = host_.GetLibraries().AddPartText(TilePartText(SlabTilePartId, "Slab tile"), "slab.part");
        ASSERT_TRUE(slab.Ok()) << slab.message;
        slabPart_ = slab.added.at(0);
    }

    // Sets the two ends and leaves the rest at the defaults of host::Wall. The expected numbers of
    // the tests rest on those defaults: a height of 3, and sides at 0.15 to the left and right of
    // the line. The check is an EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    GS::Guid AddWall(host::Vec2 begin, host::Vec2 end)
    {
        host::Wall w;
        w.begin = begin;
        w.end = end;
        const host::EditResult made = host_.GetProject().AddWall(w);
        EXPECT_TRUE(made.Ok()) << made.message;
        return made.guid;
    }

    // Runs the command as the palette does: one undoable command of the host.
    GSErrCode RunTileCommand()
    {
        // The lambda returns NoError whatever TileCommand did, so this result says nothing about
        // tiling. Tests judge the outcome by alerts, tiles, links and selection. The text given
        // here is the one expected later as the name of the undo step.
        return HostRunUndoableCommand(GS::UniString("Ornavo API Function"), []() -> GSErrCode {
            TileCommand();
            return NoError;
        });
    }

    // The pointers are not owned; the elements belong to the project of host_.
    std::vector<const host::ObjectElement*> Tiles() const
    {
        std::vector<const host::ObjectElement*> tiles;
        for (const GS::Guid& g : host_.GetProject().Elements(host::ElementType::Object))
            tiles.push_back(host_.GetProject().Get<host::ObjectElement>(g));
        return tiles;
    }

    // Lists all objects of the project, which equals the tiles because no test places another
    // object. Tests that use an index expect the order of the selection: tiles[0] belongs to the
    // first selected element, tiles[1] to the second.
    std::vector<GS::Guid> TileGuids() const { return host_.GetProject().Elements(host::ElementType::Object); }

    // A missing parameter gives NaN, which compares equal to nothing, so EXPECT_DOUBLE_EQ fails
    // for it instead of mistaking it for a real 0.
    double Number(const host::ObjectElement& tile, const std::string& name) const
    {
        const host::ParamList* params = host::ParamsOf(tile);
        const host::Param* p = params != nullptr ? params->Find(name) : nullptr;
        return p != nullptr ? p->number : std::nan("");
    }

    // Links have a direction: wall to tile carries 2 or 3 for the side, slab to tile 4, and tile
    // to source 5. The 0 for no link collides with none of these.
    UInt32 LinkFlag(const GS::Guid& from, const GS::Guid& to) const
    {
        UInt32 flag = 0;
        return host_.GetLinks().Flags(from, to, &flag) ? flag : 0;
    }

    // Comparing the whole list checks the number and order of the alerts as well as their text.
    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const host::AlertEntry& a : host_.GetJournal().Alerts())
            texts.push_back(a.text);
        return texts;
    }

    host::Host host_;
    // Library indices to compare with a tile's libIndex; both stay 0 until LoadTileParts has run.
    Int32 wallPart_ = 0;
    Int32 slabPart_ = 0;

private:
    std::filesystem::path resourceDir_;
    GSResModule module_ = InvalidResModule;
};

// The full check of a single tiled wall; later tests look only at what differs. The wall runs
// along y = 0 from x = 0 to 5, so side A lies at y = 0.15 and side B at y = -0.15.
TEST_F(TileCommandIntegrationTest, WallSideAIsTiledAsOneUndoStep)
{
    LoadTileParts();
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    // The click comes first in the call, but the cursor path in the second argument is played
    // before it. The path ends on the wall's line with side B shown, yet the click at y = 1 must
    // still choose side A.
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}, {{2, 1, 0}, {2, -1, 0}, {2, 0, 0}}));
    // Read after the set-up, so that the difference of 1 checked at the end belongs to the command
    // alone.
    const std::size_t undoBefore = host_.GetUndo().Depth();

    EXPECT_EQ(RunTileCommand(), NoError);

    EXPECT_TRUE(AlertTexts().empty());
    // The dialog opened on the wall tile part, preset by the add-on.
    ASSERT_EQ(host_.GetUser().Interactions(host::InteractionKind::ToolSettingsDialog).size(), 1u);
    EXPECT_EQ(host_.GetUser().Prompts(),
              std::vector<std::string>{"Click onto a side of the highlighted wall, where you want to place tiles."});
    ASSERT_EQ(host_.GetJournal().ZoomBoxes().size(), 1u);
    // The box reaches 3 beyond the reference line on each side: x from 0 - 3 to 5 + 3, y from 0 -
    // 3 to 0 + 3. Measured from the wall's outline, y would have ended at 3.15.
    const API_Box zoom = host_.GetJournal().ZoomBoxes()[0];
    EXPECT_DOUBLE_EQ(zoom.xMin, -3.0);
    EXPECT_DOUBLE_EQ(zoom.yMin, -3.0);
    EXPECT_DOUBLE_EQ(zoom.xMax, 8.0);
    EXPECT_DOUBLE_EQ(zoom.yMax, 3.0);
    // The rubber line followed the cursor: side A, side B, side B (midway).
    const std::vector<API_RubberLineRecord>& lines = host_.GetJournal().RubberLines();
    // One line for each of the three cursor positions and none for the click. At the third, y = 0,
    // both sides are 0.15 away, and side B is expected.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].begin.y, 0.15, 1e-9);
    EXPECT_NEAR(lines[1].begin.y, -0.15, 1e-9);
    EXPECT_NEAR(lines[2].begin.y, -0.15, 1e-9);

    const std::vector<GS::Guid> tiles = TileGuids();
    ASSERT_EQ(tiles.size(), 1u) << "one face polygon: one tile";
    const host::ObjectElement& tile = *host_.GetProject().Get<host::ObjectElement>(tiles[0]);
    EXPECT_EQ(tile.libIndex, wallPart_);
    EXPECT_NEAR(tile.angle, 0.0, 1e-12);
    // The tile's origin is the start of the side A segment, which runs from (0, 0.15) to (5,
    // 0.15), hence also the angle 0.
    EXPECT_NEAR(tile.position.x, 0.0, 1e-9);
    EXPECT_NEAR(tile.position.y, 0.15, 1e-9);
    EXPECT_NEAR(tile.level, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(Number(tile, "kt_wall_length"), 5.0);
    EXPECT_DOUBLE_EQ(Number(tile, "kt_wall_height"), 3.0);
    EXPECT_DOUBLE_EQ(Number(tile, "kt_refside"), 0.0);
    // Tells the sides apart: 0 here on side A, 1 in the side B test.
    EXPECT_DOUBLE_EQ(Number(tile, "kt_bSameDirection"), 0.0);
    const host::Param* coords = host::ParamsOf(tile)->Find("kt_coords");
    ASSERT_NE(coords, nullptr);
    // The face's outline, 5 by 3 in the tile's frame, ends with its closing row.
    ASSERT_EQ(coords->dim2, 3);
    // Four corners and the closing row make at least 5 rows. Each row holds status, x and y,
    // stored one row after another, so row r starts at index 3r.
    ASSERT_GE(coords->dim1, 5);
    ASSERT_EQ(coords->numbers.size(), static_cast<std::size_t>(coords->dim1) * 3);
    double maxX = 0.0;
    double maxY = 0.0;
    // Stops before the last row, whose status is -1 and not 0. The largest x and y then give the
    // size of the face without relying on which corner comes first.
    for (Int32 row = 0; row + 1 < coords->dim1; ++row) {
        EXPECT_EQ(coords->numbers[row * 3], 0.0);
        maxX = std::max(maxX, coords->numbers[row * 3 + 1]);
        maxY = std::max(maxY, coords->numbers[row * 3 + 2]);
    }
    EXPECT_NEAR(maxX, 5.0, 1e-9);
    EXPECT_NEAR(maxY, 3.0, 1e-9);
    // Start of the closing row: with 5 rows this is (5 - 1) * 3 = 12. Index 12 holds the status,
    // while 13 and 14 must repeat the first point, stored at 1 and 2.
    const std::size_t last = (static_cast<std::size_t>(coords->dim1) - 1) * 3;
    EXPECT_EQ(coords->numbers[last], -1.0);
    EXPECT_DOUBLE_EQ(coords->numbers[last + 1], coords->numbers[1]);
    EXPECT_DOUBLE_EQ(coords->numbers[last + 2], coords->numbers[2]);
    EXPECT_EQ(LinkFlag(wall, tiles[0]), 2u);
    EXPECT_EQ(LinkFlag(tiles[0], wall), 5u);
    // The wall has to be observed after tiling for the host to report later changes to it.
    EXPECT_TRUE(host_.GetEvents().IsObserved(wall));

    EXPECT_TRUE(host_.GetSelection().Empty()) << "the selection is cleared at the end";

    // The whole command is one undo step, and undoing it takes every tile and link away.
    EXPECT_EQ(host_.GetUndo().Depth(), undoBefore + 1);
    EXPECT_EQ(host_.GetUndo().Texts().back(), "Ornavo API Function");
    ASSERT_TRUE(host_.Undo());
    EXPECT_TRUE(TileGuids().empty());
    EXPECT_TRUE(host_.GetLinks().Empty());
}

// The same wall and dialog answer as for side A, with the click below the wall. The angle is
// compared by its absolute value because a turn by π and one by -π give the same direction.
TEST_F(TileCommandIntegrationTest, WallSideBRunsAgainstTheWall)
{
    LoadTileParts();
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, -1, 0}));

    RunTileCommand();

    const std::vector<GS::Guid> tiles = TileGuids();
    ASSERT_EQ(tiles.size(), 1u);
    const host::ObjectElement& tile = *host_.GetProject().Get<host::ObjectElement>(tiles[0]);
    // The segment (5, −0.15) → (0, −0.15): the tile turned by π, placed at the foot of the wall's end.
    EXPECT_NEAR(std::fabs(tile.angle), Pi, 1e-12);
    EXPECT_NEAR(tile.position.x, 5.0, 1e-9);
    EXPECT_NEAR(tile.position.y, -0.15, 1e-9);
    EXPECT_DOUBLE_EQ(Number(tile, "kt_bSameDirection"), 1.0);
    EXPECT_EQ(LinkFlag(wall, tiles[0]), 3u);
}

// One dialog answer serves both walls, while each wall takes a click of its own, in the order of
// the selection. The second click at y = 4 lies below the wall at y = 5, hence side B and flag 3.
TEST_F(TileCommandIntegrationTest, TwoWallsPickedOnDifferentSidesGetFlags2And3)
{
    LoadTileParts();
    const GS::Guid first = AddWall({0, 0}, {5, 0});
    const GS::Guid second = AddWall({0, 5}, {5, 5});
    host_.UserSelect({first, second});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}));
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 4, 0}));

    RunTileCommand();

    EXPECT_EQ(host_.GetJournal().ZoomBoxes().size(), 2u);
    const std::vector<GS::Guid> tiles = TileGuids();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(LinkFlag(first, tiles[0]), 2u);
    EXPECT_EQ(LinkFlag(second, tiles[1]), 3u);
    EXPECT_TRUE(host_.GetSelection().Empty());
}

// The slab comes first in the selection, the dialog is accepted once, and the part it yields goes
// onto the wall as well. The single click is for the wall, since a slab has no side to pick.
TEST_F(TileCommandIntegrationTest, SlabThenWallUseTheSlabPartForBoth)
{
    LoadTileParts();
    host::Slab s;
    s.polygon = host::MakeHostPolygon({host::ContourInput{{{2, 3}, {2, 4}, {1, 4}, {1, 3}}, {}}});
    s.level = 0.5;
    s.topOffset = 0.25;
    const host::EditResult slabMade = host_.GetProject().AddSlab(s);
    ASSERT_TRUE(slabMade.Ok()) << slabMade.message;
    const GS::Guid slab = slabMade.guid;
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({slab, wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}));

    RunTileCommand();

    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(host_.GetUser().Prompts().size(), 1u) << "only the wall's side is picked";
    const std::vector<GS::Guid> tiles = TileGuids();
    ASSERT_EQ(tiles.size(), 2u);
    const host::ObjectElement& slabTile = *host_.GetProject().Get<host::ObjectElement>(tiles[0]);
    const host::ObjectElement& wallTile = *host_.GetProject().Get<host::ObjectElement>(tiles[1]);
    EXPECT_EQ(slabTile.libIndex, slabPart_);
    EXPECT_EQ(wallTile.libIndex, slabPart_);
    EXPECT_EQ(LinkFlag(slab, tiles[0]), 4u);
    EXPECT_EQ(LinkFlag(wall, tiles[1]), 2u);
    // The tile starts at the slab's first vertex (2, 3) and turns along the first edge, which goes
    // up to (2, 4), hence π / 2. Its level is the slab's level plus the top offset: 0.5 + 0.25 =
    // 0.75.
    EXPECT_NEAR(slabTile.position.x, 2.0, 1e-9);
    EXPECT_NEAR(slabTile.position.y, 3.0, 1e-9);
    EXPECT_NEAR(slabTile.level, 0.75, 1e-12);
    EXPECT_NEAR(slabTile.angle, Pi / 2, 1e-9);
}

// LoadTileParts is left out on purpose. An answer is queued all the same, so a dialog opened by
// mistake would be answered and show up among the interactions.
TEST_F(TileCommandIntegrationTest, MissingLibraryShowsMessage14AndOpensNoDialog)
{
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());

    RunTileCommand();

    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message14});
    EXPECT_TRUE(host_.GetUser().Interactions(host::InteractionKind::ToolSettingsDialog).empty());
    EXPECT_TRUE(TileGuids().empty());
    EXPECT_TRUE(host_.GetSelection().Empty());
}

// The answers are used in order: the chair brings the message and opens the dialog again, and the
// wall tile then ends the loop. Two dialogs with a single alert show that the accepted part raised
// none.
TEST_F(TileCommandIntegrationTest, AnotherPartShowsMessage16UntilTheTilePartIsAccepted)
{
    LoadTileParts();
    ASSERT_TRUE(host_.GetLibraries().AddPartText(ChairPartText, "chair.part").Ok());
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::AcceptPart("Chair"));
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::AcceptPart("Wall tile"));
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}));

    RunTileCommand();

    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message16});
    EXPECT_EQ(host_.GetUser().Interactions(host::InteractionKind::ToolSettingsDialog).size(), 2u);
    ASSERT_EQ(TileGuids().size(), 1u);
    EXPECT_EQ(Tiles()[0]->libIndex, wallPart_);
}

// Cancelling the second dialog ends the command before any side is asked for, so no prompt
// appears.
TEST_F(TileCommandIntegrationTest, CancelAfterMessage16TilesNothing)
{
    LoadTileParts();
    ASSERT_TRUE(host_.GetLibraries().AddPartText(ChairPartText, "chair.part").Ok());
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::AcceptPart("Chair"));
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Cancel());

    RunTileCommand();

    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message16});
    EXPECT_TRUE(host_.GetUser().Prompts().empty());
    EXPECT_TRUE(TileGuids().empty());
}

// The cursor moves once before the cancel, which accounts for the one rubber line. Cancelling is
// silent, but the selection is still cleared, as after a finished command.
TEST_F(TileCommandIntegrationTest, CancelledClickTilesNothingAndClearsTheSelection)
{
    LoadTileParts();
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host_.UserSelect({wall});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Cancel({{2, 1, 0}}));

    RunTileCommand();

    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(host_.GetJournal().RubberLines().size(), 1u);
    EXPECT_TRUE(TileGuids().empty());
    EXPECT_TRUE(host_.GetLinks().Empty());
    EXPECT_TRUE(host_.GetSelection().Empty());
}

// One row of the wall check table. The name becomes part of the test's name, and both angles are
// in radians: host::kRightAngle stands for a vertical wall, an arc angle of 0 for a straight one.
struct WallCheckCase {
    const char* name;
    double firstSlant;
    double arcAngle;
    const char* message;  // null: the wall is tiled
};

class TileCommandWallCheckTest : public TileCommandIntegrationTest,
                                 public ::testing::WithParamInterface<WallCheckCase> {};

// The first wall is always valid and the second comes from the table. Its error must appear after
// the first wall's side was picked and still prevent that wall's tile, so tiles may be placed only
// once the walls have all been checked and picked.
TEST_P(TileCommandWallCheckTest, SlantedOrCurvedSecondWallStopsEverything)
{
    const WallCheckCase& c = GetParam();
    LoadTileParts();
    const GS::Guid first = AddWall({0, 0}, {5, 0});
    host::Wall w;
    w.begin = {0, 5};
    w.end = {5, 5};
    w.firstSlantAngle = c.firstSlant;
    w.arcAngle = c.arcAngle;
    const host::EditResult second = host_.GetProject().AddWall(w);
    ASSERT_TRUE(second.Ok()) << second.message;
    host_.UserSelect({first, second.guid});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}));
    // Queued for the tiled case; when the second wall is refused, this click is never asked for.
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 6, 0}));

    RunTileCommand();

    if (c.message == nullptr) {
        EXPECT_TRUE(AlertTexts().empty());
        EXPECT_EQ(TileGuids().size(), 2u);
    } else {
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(host_.GetUser().Prompts().size(), 1u) << "the first wall's side was picked";
        EXPECT_TRUE(TileGuids().empty()) << "not even the first wall is tiled";
    }
    EXPECT_TRUE(host_.GetSelection().Empty());
}

// The slant of 1.52 is about 0.05 below a right angle of 1.5708, near 3 degrees, so even a slight
// lean has to be refused. The first row proves that the same scene is tiled when nothing is wrong
// with the wall.
const WallCheckCase WallCheckCases[] = {
    {"StraightAndVertical", host::kRightAngle, 0.0, nullptr},
    {"Slanted", 1.52, 0.0, Message19},
    {"Curved", host::kRightAngle, 0.3, Message20},
};

// gtest builds test names from these strings, so a new row needs a unique name of letters and
// digits without spaces.
INSTANTIATE_TEST_SUITE_P(Table, TileCommandWallCheckTest, ::testing::ValuesIn(WallCheckCases),
                         [](const ::testing::TestParamInfo<WallCheckCase>& info) { return std::string(info.param.name); });

// With no rows the parameterised test would run no case and go unnoticed.
TEST(TileCommandWallCheckTable, IsNotEmpty) { EXPECT_GT(sizeof(WallCheckCases) / sizeof(WallCheckCases[0]), 0u); }

// A wall exists but is not selected, so the message depends on the selection and not on what the
// project contains.
TEST_F(TileCommandIntegrationTest, NoSelectionShowsMessage10)
{
    LoadTileParts();
    AddWall({0, 0}, {5, 0});

    RunTileCommand();

    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message10});
    EXPECT_TRUE(host_.GetUser().Interactions(host::InteractionKind::ToolSettingsDialog).empty());
}

// The column is refused before the dialog opens. Unlike after a cancel or a missing library, both
// elements stay selected.
TEST_F(TileCommandIntegrationTest, WallAndColumnShowMessage13AndKeepTheSelection)
{
    LoadTileParts();
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host::Column column;
    column.position = {8, 8};
    const host::EditResult made = host_.GetProject().AddColumn(column);
    ASSERT_TRUE(made.Ok()) << made.message;
    host_.UserSelect({wall, made.guid});
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());

    RunTileCommand();

    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message13});
    EXPECT_TRUE(host_.GetUser().Interactions(host::InteractionKind::ToolSettingsDialog).empty());
    EXPECT_EQ(host_.GetSelection().Elements().size(), 2u);
    EXPECT_TRUE(TileGuids().empty());
}

// Unlike the column, a roof in the selection ends the command without a message. Interactions()
// without a kind covers dialogs and prompts alike, so the user must not be asked for anything.
TEST_F(TileCommandIntegrationTest, WallAndRoofDoNothing)
{
    LoadTileParts();
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host::Roof roof;
    roof.outline = {{10, 0}, {14, 0}, {14, 4}, {10, 4}};
    roof.pivotBegin = {10, 0};
    roof.pivotEnd = {14, 0};
    const host::EditResult made = host_.GetProject().AddRoof(roof);
    ASSERT_TRUE(made.Ok()) << made.message;
    host_.UserSelect({wall, made.guid});

    RunTileCommand();

    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_TRUE(host_.GetUser().Interactions().empty());
    EXPECT_EQ(host_.GetSelection().Elements().size(), 2u);
}

}  // namespace

// Every host call of a whole command (a slab and a wall tiled, the side picked after a cursor path)
// failed in turn, one at a time: the command neither crashes nor throws nor leaves a handle. The
// releases themselves are not failed: a release that does not happen cannot be made up for.
TEST_F(TileCommandIntegrationTest, FailingAnyHostCallLeavesNoHandle)
{
    using Op = ACAPI::HostOperation;
    // The count starts at 1: {op, 2} makes the second call of op fail and lets the first one
    // through.
    struct Fault {
        Op op;
        UInt32 nth;  // 0: no fault
    };
    // Builds the same scene on the host it is given, so that the call counts of the clean run hold
    // for the faulty ones. It points the global table and context at that host and leaves them
    // there, which is why they are put back at the end of the test.
    const auto runScenario = [this](host::Host& h, Fault fault) {
        host::CurrentHostScope current(h);
        InstallHostFunctionTable(h.FunctionTable());
        SetHostContext(h.Context());
        // The message module is borrowed from the fixture, which opened it and closes it.
        h.GetLibraries().SetOwnResModule(host_.GetLibraries().OwnResModule());
        // The slab is selected first, so the slab part serves both elements and the wall part is
        // not needed.
        EXPECT_TRUE(h.GetLibraries().AddPartText(TilePartText(SlabTilePartId, "Slab tile"), "slab.part").Ok());
        host::Slab s;
        s.polygon = host::MakeHostPolygon({host::ContourInput{{{0, 2}, {4, 2}, {4, 5}, {0, 5}}, {}}});
        const host::EditResult slab = h.GetProject().AddSlab(s);
        host::Wall w;
        w.end = {5, 0};
        const host::EditResult wall = h.GetProject().AddWall(w);
        h.UserSelect({slab.guid, wall.guid});
        h.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
        h.GetUser().AddPointInput(PointInputAnswer::Click({2, -1, 0}, {{2, 1, 0}, {2, -1, 0}}));
        // Placed after the set-up, so that nth counts calls made while the command runs.
        h.GetFaults().ResetCounts();
        if (fault.nth != 0)
            h.GetFaults().FailAt(fault.op, fault.nth, APIERR_GENERAL);
        // The returned code is ignored, since a failed host call may well make the command fail;
        // what counts is that nothing is thrown and no handle remains.
        EXPECT_NO_THROW(HostRunUndoableCommand(GS::UniString("Ornavo API Function"), []() -> GSErrCode {
            TileCommand();
            return NoError;
        }));
        // Everything before the failing call runs as in the clean run, so the fault is met.
        EXPECT_EQ(h.GetFaults().InjectedCount(), fault.nth != 0 ? 1u : 0u);
        EXPECT_EQ(h.LeakReportText(), "");
    };

    std::vector<Fault> faults;
    {
        host::Host clean(HostInterfaceVersion);
        // With nth 0 the operation named here has no effect.
        runScenario(clean, Fault{Op::HostGetElement, 0});
        EXPECT_EQ(clean.GetProject().Elements(host::ElementType::Object).size(), 2u) << "the clean run tiles both";
        for (UInt32 k = 0; k < ACAPI::HostOperationCount; ++k) {
            const Op op = ACAPI::OperationAt(k);
            // Besides the three releases, HostRunUndoableCommand is left out: the scenario calls
            // it itself, as the wrapper in which the command runs.
            if (op == Op::HostDisposeElementExtraData || op == Op::HostDisposeWallRelation ||
                op == Op::HostDisposeParameterHandle || op == Op::HostRunUndoableCommand)
                continue;
            // One fault for each call seen in the clean run: an operation called three times gives
            // nth 1, 2 and 3, one never called gives none.
            for (UInt32 nth = 1; nth <= clean.GetFaults().CallCount(op); ++nth)
                faults.push_back(Fault{op, nth});
        }
    }
    // Guards against a clean run that stopped early or counted nothing, which would leave the loop
    // below with little or nothing to test.
    ASSERT_GT(faults.size(), 10u);
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(ACAPI::GetHostOperationName(fault.op)) + " fails at call " + std::to_string(fault.nth));
        // A new host for each fault, so no tiles, counts or handles of one run reach the next.
        host::Host h(HostInterfaceVersion);
        runScenario(h, fault);
    }
    // The table and context still name the last scenario's host, which no longer exists, so the
    // fixture's own are installed again before it is torn down.
    InstallHostFunctionTable(host_.FunctionTable());
    SetHostContext(host_.Context());
}
