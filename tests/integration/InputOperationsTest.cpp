// The host's interactive input as the add-on reaches it through its Host... functions: point input
// with the scripted cursor path and the rubber-line callback, rubber lines, zoom boxes, and the tool
// settings dialog with what accepting it leaves in the Object tool's defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/FourCharCode.hpp"
#include "Ornavo/HostOperations.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using host::PointInputAnswer;
using host::ToolSettingsAnswer;

// The dialog is opened with this type and variation, and ObjectTool() looks up the defaults with
// the same pair, so a test reads back the tool it changed.
const API_ToolboxItemRecord kObjectTool = {API_ObjectID, ACAPI::FourCharCode("SYMB"), {}, {}};

// A host of this build's interface version whose table the add-on has installed.
class InputOperationsTest : public ::testing::Test {
protected:
    InputOperationsTest() : host_(HostInterfaceVersion)
    {
        // The host is made current before its table and context are installed. From then on the
        // Host... functions called in a test reach host_.
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
    }
    // A destructor's body runs before the members are destroyed, so the table is taken back while
    // host_ still exists. The other way round, the installed table would outlive its host.
    ~InputOperationsTest() override { ResetHostFunctionTable(); }

    static API_GetPointRecord PointRecord(const char16_t* prompt)
    {
        // The braces zero the whole record. The cancel test relies on that, since it expects pos
        // to be 0 afterwards.
        API_GetPointRecord record{};
        // std::u16string::copy writes no terminator. Copying at most API_PromptCapacity - 1 units
        // leaves the last unit zero, so even a prompt that had to be cut stays terminated.
        std::u16string(prompt).copy(record.prompt, API_PromptCapacity - 1);
        return record;
    }

    host::Host host_;
};

// What the rubber-line callback saw; it draws the line from the origin to the cursor, as the add-on's
// callback draws a wall side.
std::vector<API_Coord3D> gCursor;
// The callback is handed nothing but the cursor, so what it sees goes into these namespace
// variables. They outlive a test, and a test that counts their entries has to empty them first.
std::vector<GSErrCode> gDrawResults;

// The start of the line is left at the zeroed origin. The result of drawing is stored rather than
// checked here, so that the test can compare the whole sequence once the input has returned.
void DrawToCursor(const API_Coord3D& cursor)
{
    gCursor.push_back(cursor);
    API_RubberLineRecord line{};
    line.lineKind = API_RubberLineThick;
    line.end = cursor;
    gDrawResults.push_back(HostDrawRubberLine(line));
}

// Has to run before each input whose calls are counted. Otherwise points from an earlier case
// would be added to the new ones and the size comparisons would fail.
void ResetCallback()
{
    gCursor.clear();
    gDrawResults.clear();
}

TEST_F(InputOperationsTest, PointInputCallsTheCallbackOncePerCursorPointThenReturnsTheClick)
{
    ResetCallback();
    const std::vector<API_Coord3D> path = {{0, 1, 0}, {1, 1, 0.5}, {2, -1, 0.5}};
    // The click (2, 1, 0.25) differs from the last cursor point (2, -1, 0.5). A host that returned
    // the last cursor position instead of the click would fail on y and z.
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0.25}, path));

    API_GetPointRecord record = PointRecord(u"Click onto a side of the highlighted wall.");
    ASSERT_EQ(HostGetPoint(&record, &DrawToCursor), NoError);
    EXPECT_EQ(record.pos.x, 2.0);
    EXPECT_EQ(record.pos.y, 1.0);
    EXPECT_EQ(record.pos.z, 0.25);

    // The size is asserted before the loop because gCursor is indexed by the positions of path.
    // With fewer calls than points the loop would read past its end.
    ASSERT_EQ(gCursor.size(), path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gCursor[i].x, path[i].x);
        EXPECT_EQ(gCursor[i].y, path[i].y);
        EXPECT_EQ(gCursor[i].z, path[i].z);
    }
    // Three path points must give three NoError results, which shows that a line is accepted while
    // the input is running.
    EXPECT_EQ(gDrawResults, std::vector<GSErrCode>(path.size(), NoError));
    const std::vector<API_RubberLineRecord>& lines = host_.GetJournal().RubberLines();
    ASSERT_EQ(lines.size(), path.size());
    EXPECT_EQ(lines[1].lineKind, API_RubberLineThick);
    // Line i ends at path point i: the second point has y = 1 and the third y = -1, so the journal
    // keeps the order of drawing.
    EXPECT_EQ(lines[1].end.y, 1.0);
    EXPECT_EQ(lines[2].end.y, -1.0);
    EXPECT_EQ(host_.GetUser().Prompts(), std::vector<std::string>{"Click onto a side of the highlighted wall."});
}

TEST_F(InputOperationsTest, CancelledPointInputAnswersCancelAfterThePathAndLeavesTheRecord)
{
    struct Case {
        const char* name;
        bool scripted;  // without an answer the user cancels at once
        std::vector<API_Coord3D> path;
    };
    const std::vector<Case> cases = {
        {"cancel after a path", true, {{1, 1, 0}, {3, 3, 0}}},
        {"cancel at once", true, {}},
        {"no answer left", false, {}},
    };
    ASSERT_FALSE(cases.empty());
    // All cases share one host, so each must use up its own answer. An answer left over from the
    // second case would be taken by the third, which is meant to find none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCallback();
        if (c.scripted)
            host_.GetUser().AddPointInput(PointInputAnswer::Cancel(c.path));
        API_GetPointRecord record = PointRecord(u"Pick");
        EXPECT_EQ(HostGetPoint(&record, &DrawToCursor), APIERR_CANCEL);
        // The callback still runs for the points before the cancel: two calls in the first case,
        // none in the other two.
        EXPECT_EQ(gCursor.size(), c.path.size());
        EXPECT_EQ(record.pos.x, 0.0);
        EXPECT_EQ(record.pos.y, 0.0);
        // Even the cancel that comes from having no answer is kept as an interaction, so back() is
        // the one just made.
        EXPECT_TRUE(host_.GetUser().Interactions().back().cancelled);
    }
}

TEST_F(InputOperationsTest, PointInputWithoutCallbackStillTakesThePath)
{
    // The path point (1, 1, 0) differs from the click (4, 5, 0), so pos.x = 4 shows that the path
    // was passed over without a callback and the click still reached the record.
    host_.GetUser().AddPointInput(PointInputAnswer::Click({4, 5, 0}, {{1, 1, 0}}));
    API_GetPointRecord record = PointRecord(u"Pick");
    ASSERT_EQ(HostGetPoint(&record, nullptr), NoError);
    EXPECT_EQ(record.pos.x, 4.0);
    EXPECT_TRUE(host_.GetJournal().RubberLines().empty());
}

TEST_F(InputOperationsTest, APromptWithoutTerminatorIsRefusedBeforeTheUserIsAsked)
{
    host_.GetUser().AddPointInput(PointInputAnswer::Click({1, 1, 0}));
    API_GetPointRecord record{};
    // Every unit is filled, the last one included, so no zero is left to end the text.
    for (char16_t& c : record.prompt)
        c = u'x';
    EXPECT_EQ(HostGetPoint(&record, nullptr), APIERR_BADPARS);
    // The scripted click is still waiting and no interaction was noted, so the record is checked
    // before an answer is taken.
    EXPECT_EQ(host_.GetUser().PendingAnswers(), 1u);
    EXPECT_TRUE(host_.GetUser().Interactions().empty());
}

TEST_F(InputOperationsTest, RubberLinesAreDrawnOnlyDuringAPointInput)
{
    API_RubberLineRecord line{};
    line.lineKind = API_RubberLineThick;
    line.end = {1, 0, 0};
    // The line itself is valid and only the moment is wrong. The test asks for a failure without
    // fixing its code.
    EXPECT_NE(HostDrawRubberLine(line), NoError);
    EXPECT_TRUE(host_.GetJournal().RubberLines().empty());

    line.lineKind = 7;  // no such kind, inside or outside a point input
    EXPECT_EQ(HostDrawRubberLine(line), APIERR_BADPARS);
}

TEST_F(InputOperationsTest, ZoomBoxesAreRecordedAndTellTheBoxShownBefore)
{
    // The third number is xMax, so the first box runs from x = -3 to x = 8.
    const API_Box first = {-3, -3, 8, 3};
    const API_Box second = {0, 0, 1, 1};
    API_Box before{};
    // The box shown before is optional: the first call passes null for it, and the second receives
    // the first box through before.
    ASSERT_EQ(HostZoomToBox(first, nullptr, nullptr), NoError);
    ASSERT_EQ(HostZoomToBox(second, nullptr, &before), NoError);
    EXPECT_EQ(before.xMin, first.xMin);
    EXPECT_EQ(before.xMax, first.xMax);
    EXPECT_EQ(before.yMax, first.yMax);

    // An inverted box is refused and not recorded.
    EXPECT_EQ(HostZoomToBox(API_Box{5, 0, 1, 1}, nullptr, nullptr), APIERR_BADPARS);
    // Three calls were made but two boxes are expected, since {5, 0, 1, 1} has xMin = 5 above xMax
    // = 1 and must leave no entry.
    const std::vector<API_Box>& boxes = host_.GetJournal().ZoomBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].xMax, 8.0);
    EXPECT_EQ(boxes[1].xMax, 1.0);
}

TEST_F(InputOperationsTest, AlertsTakeTheScriptedAnswersAndReportLinesAskNobody)
{
    host::ScriptedUser& user = host_.GetUser();
    // One answer is scripted for two alerts, so the first alert takes it and the second finds
    // none.
    user.AddAlertAnswer(1);
    // With false as its second argument the call writes a report line. The answer count stays at 1
    // after it, whereas the calls with true below do ask the user.
    ASSERT_EQ(HostWriteReport(GS::UniString("C:/lib/textures"), false), NoError);
    EXPECT_EQ(user.PendingAnswers(), 1u);
    ASSERT_EQ(HostWriteReport(GS::UniString("Kavrin Ornavo software does not support slanted walls."), true), NoError);
    ASSERT_EQ(HostWriteReport(GS::UniString("No Archicad element selected!"), true), NoError);

    // Report lines and alerts go to separate lists, so the two alert texts must not appear here.
    EXPECT_EQ(host_.GetJournal().Reports(), std::vector<std::string>{"C:/lib/textures"});
    const std::vector<host::AlertEntry>& alerts = host_.GetJournal().Alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text, "Kavrin Ornavo software does not support slanted walls.");
    EXPECT_EQ(alerts[0].answer, 1);
    EXPECT_EQ(alerts[1].answer, host::AlertDismissed) << "no answer left: the user closes the alert";
    EXPECT_EQ(user.Interactions(host::InteractionKind::Alert).size(), 2u);
}

// Two parts, so that choosing one in the dialog can be told from the tool's preset.
const char* const kWallTilePart = R"(uniqueId = {5E1E3A51-7F1B-4B0E-9C1A-0D6A1F0B7A11}-{00000000 0000-0000-0000-000000000000}
name = Wall tile
a = 0.3
b = 0.2
param kt_refside integer = 0
param texture string = "plain"
)";
// This part has other sizes than the wall tile and no texture parameter. Both differences are used
// to see that choosing it replaces the whole parameter list and not just the index.
const char* const kSlabTilePart = R"(uniqueId = {6F2F4B62-8A2C-4C1F-8D2B-1E7B2A1C8B22}-{00000000 0000-0000-0000-000000000000}
name = Slab tile
a = 0.5
b = 0.5
param kt_refside integer = 0
)";

// Adds two parts to the host and presets the Object tool with the wall tile, so each test starts
// from a = 0.3, b = 0.2 and the texture "plain".
class ToolSettingsDialogTest : public InputOperationsTest {
protected:
    void SetUp() override
    {
        host::Libraries& libraries = host_.GetLibraries();
        // A fatal failure in SetUp keeps the test body from running. The lookups below dereference
        // their result unchecked and depend on both parts having been added.
        ASSERT_TRUE(libraries.AddPartText(kWallTilePart, "wall.part").Ok());
        ASSERT_TRUE(libraries.AddPartText(kSlabTilePart, "slab.part").Ok());
        wallTile_ = libraries.FindByName("Wall tile")->index;
        slabTile_ = libraries.FindByName("Slab tile")->index;
        ASSERT_EQ(libraries.SetObjectToolPart(wallTile_), NoError);
    }

    // Looks the defaults up on every call, so a test sees the state after the latest dialog. The
    // result of Find is dereferenced unchecked, which needs the preset made in SetUp.
    const host::ToolDefaults& ObjectTool() const
    {
        return *host_.GetLibraries().Defaults().Find(kObjectTool.type, kObjectTool.variation);
    }

    Int32 wallTile_ = 0;
    Int32 slabTile_ = 0;
};

TEST_F(ToolSettingsDialogTest, AcceptingKeepsOrChangesTheDefaultsAndCancellingAnswersCancel)
{
    host::ScriptedUser& user = host_.GetUser();
    // Answers are taken in the order they are added, one for each opened dialog, so the order here
    // must match the calls below.
    user.AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    // This answer keeps the part and changes two things: texture becomes "oak" and a becomes 0.6.
    // The size left empty keeps its value, so b is still 0.2 afterwards.
    user.AddToolSettingsAnswer(ToolSettingsAnswer{true, "", {{"texture", std::string("oak")}}, 0.6, {}});
    user.AddToolSettingsAnswer(ToolSettingsAnswer::AcceptPart("Slab tile"));
    user.AddToolSettingsAnswer(ToolSettingsAnswer::Cancel());

    ASSERT_EQ(HostOpenToolSettingsDialog(kObjectTool), NoError);
    EXPECT_EQ(ObjectTool().record.object.libIndex, wallTile_);
    EXPECT_EQ(ObjectTool().record.object.a, 0.3);

    ASSERT_EQ(HostOpenToolSettingsDialog(kObjectTool), NoError);
    EXPECT_EQ(ObjectTool().record.object.libIndex, wallTile_);
    EXPECT_EQ(ObjectTool().record.object.a, 0.6);
    EXPECT_EQ(ObjectTool().record.object.b, 0.2);
    ASSERT_NE(ObjectTool().params.Find("texture"), nullptr);
    EXPECT_EQ(ObjectTool().params.Find("texture")->text, u"oak");

    // Another part comes with its own sizes and parameters.
    ASSERT_EQ(HostOpenToolSettingsDialog(kObjectTool), NoError);
    EXPECT_EQ(ObjectTool().record.object.libIndex, slabTile_);
    EXPECT_EQ(ObjectTool().record.object.a, 0.5);
    // The previous dialog left texture = "oak" in the defaults. The slab tile has no such
    // parameter, so finding it here would mean the old list had survived the change of part.
    EXPECT_EQ(ObjectTool().params.Find("texture"), nullptr);

    EXPECT_EQ(HostOpenToolSettingsDialog(kObjectTool), APIERR_CANCEL);
    EXPECT_EQ(HostOpenToolSettingsDialog(kObjectTool), APIERR_CANCEL) << "no answer left: the user cancels";
    // Neither cancel may touch the defaults, so the slab tile accepted in the third dialog is
    // still set.
    EXPECT_EQ(ObjectTool().record.object.libIndex, slabTile_);
    // Three accepted dialogs and two cancelled ones make five, so the one without an answer counts
    // as well.
    EXPECT_EQ(user.Interactions(host::InteractionKind::ToolSettingsDialog).size(), 5u);
}

TEST_F(ToolSettingsDialogTest, ChangesThatDoNotFitAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        API_ToolboxItemRecord tool;
        ToolSettingsAnswer answer;
        GSErrCode expected;
    };
    // The slab tile exists, so the case using this tool fails because of the tool and not because
    // of an unknown name.
    const API_ToolboxItemRecord wallTool = {API_WallID, 0, {}, {}};
    const std::vector<Case> cases = {
        {"unknown part", kObjectTool, ToolSettingsAnswer::AcceptPart("No such tile"), APIERR_BADNAME},
        {"unknown parameter", kObjectTool, ToolSettingsAnswer{true, "", {{"colour", 1.0}}, {}, {}}, APIERR_BADPARS},
        {"text into an integer", kObjectTool, ToolSettingsAnswer{true, "", {{"kt_refside", std::string("x")}}, {}, {}},
         APIERR_BADPARS},
        {"fraction into an integer", kObjectTool, ToolSettingsAnswer{true, "", {{"kt_refside", 1.5}}, {}, {}},
         APIERR_BADPARS},
        {"negative size", kObjectTool, ToolSettingsAnswer{true, "", {}, -1.0, {}}, APIERR_BADPARS},
        // The later bad value undoes the part chosen before it.
        {"part then bad value", kObjectTool, ToolSettingsAnswer{true, "Slab tile", {{"texture", std::string("oak")}}, {}, {}},
         APIERR_BADPARS},
        {"part for the wall tool", wallTool, ToolSettingsAnswer::AcceptPart("Slab tile"), APIERR_BADPARS},
    };
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal keeps the errors of earlier cases, so the count is taken before each call
        // and compared as a difference of one.
        const std::size_t errors = host_.GetJournal().Texts(host::JournalKind::HostError).size();
        host_.GetUser().AddToolSettingsAnswer(c.answer);
        EXPECT_EQ(HostOpenToolSettingsDialog(c.tool), c.expected);
        // Checked after every case against the preset from SetUp. The cases share one host, so a
        // change that slipped through would also show up in the cases after it.
        EXPECT_EQ(ObjectTool().record.object.libIndex, wallTile_);
        EXPECT_EQ(ObjectTool().record.object.a, 0.3);
        EXPECT_EQ(ObjectTool().params.Find("texture")->text, u"plain");
        EXPECT_EQ(host_.GetJournal().Texts(host::JournalKind::HostError).size(), errors + 1) << "the reason is told";
    }
}

TEST_F(ToolSettingsDialogTest, AToolTheHostDoesNotHaveOpensNoDialog)
{
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    EXPECT_NE(HostOpenToolSettingsDialog(API_ToolboxItemRecord{9999, 0, {}, {}}), NoError);
    // The answer is still pending, so the tool is looked up before the user is asked.
    EXPECT_EQ(host_.GetUser().PendingAnswers(), 1u);
}

}  // namespace
