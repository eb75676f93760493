// Running scenarios on a host without an add-on: the project is set up with its ids, parts and links;
// user edits and undo go through the host; answers reach the scripted user; raw events, menus and
// faults reach what is installed; expectations pass and fail with messages; a step that cannot be
// done stops the run at its place; the outcome prints as text and as JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ACAPI/ErrorCodes.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"
#include "scenario/RunReport.hpp"
#include "scenario/ScenarioReader.hpp"
#include "scenario/ScenarioRunner.hpp"
#include "user/ScriptedUser.hpp"

namespace host::scenario {
namespace {

// The text comes from memory; `file` only gives it a name and a folder, which error messages show
// and relative paths start from. A scenario that does not load throws with the formatted error, so
// a typo in a test's JSON shows its place and no test goes on with a missing scenario.
Scenario Parse(const std::string& text, const std::string& file = "run.json")
{
    ScenarioLoad load = ParseScenario(text, file);
    if (!load.Ok())
        throw std::runtime_error(load.error.Format());
    // The explicit move is needed: the dereferenced scenario is a plain lvalue, so a bare return
    // would ask for a copy although `load` is about to go out of scope.
    return std::move(*load.scenario);
}

// A runs along x and ends at (5, 0), where B starts, so the two walls form an L. T takes a number
// for its library part, so no library has to be loaded for it. Its parameters cover the three
// shapes the expectations compare: a number, a text and an array of 4 rows by 3 columns. Many
// expected counts below rest on these three elements, so adding one here changes them.
const char* const kLWalls = R"(
    {"id": "A", "type": "wall", "begin": [0, 0], "end": [5, 0]},
    {"id": "B", "type": "wall", "begin": [5, 0], "end": [5, 4]},
    {"id": "T", "type": "object", "libIndex": 7, "position": [0, 0.15], "a": 0.3, "b": 0.2,
     "parameters": {"kt_coords": [[0, 0, 0], [0, 5, 0], [0, 5, 3], [-1, 0, 0]], "kt_wall_length": 5, "note": "x"}})";

// `steps` is a comma-separated run of JSON objects and may be empty, which gives a scenario that
// only sets up its project. The two links join the same pair in opposite directions with different
// flags, 2 from A to T and 5 back, so a check that mixes up the direction finds the wrong flag.
std::string WithSteps(const std::string& steps, const std::string& extraProject = "")
{
    // The first literal must become a std::string, since two character pointers cannot be added.
    return std::string(R"({"project": {"elements": [)") + kLWalls + "]" + extraProject +
           R"(, "links": [{"from": "A", "to": "T", "flag": 2}, {"from": "T", "to": "A", "flag": 5}]}, "steps": [)" +
           steps + "]}";
}

// The order of the members matters: they are initialised as declared, and the runner is built from
// the host and the scenario, so both have to stand before it. The constructor also runs the
// scenario, so a test that holds a Ran looks at the state after the last step. It does not check
// the outcome; each test asserts `completed` or the error itself.
struct Ran {
    Scenario scenario;
    // The interface version; the JSON report gives it back as "interface".
    Host host{28};
    ScenarioRunner runner{host, scenario};
    RunResult result;
    explicit Ran(const std::string& text) : scenario(Parse(text)) { result = runner.Run(); }
};

TEST(ScenarioRunner, SetsUpTheProjectWithIdsLinksAndParameters)
{
    // With no steps the run still opens the project, so everything checked here comes from the
    // setup alone.
    Ran r(WithSteps(""));
    ASSERT_TRUE(r.result.completed) << r.result.error;
    const Project& p = r.host.GetProject();
    EXPECT_EQ(p.ElementCount(), 3u);
    const GS::Guid a = r.runner.Ids().at("A"), t = r.runner.Ids().at("T");
    EXPECT_EQ(r.runner.IdOf(a), "A");
    // Only links that start at A are listed; the link from T back to A is not among them.
    EXPECT_EQ(r.host.GetLinks().LinksFrom(a), std::vector<GS::Guid>{t});
    // Being a tile does not hang on links: the unlinked object O in the library test below is
    // counted as one too.
    EXPECT_TRUE(r.runner.IsTile(t));
    EXPECT_FALSE(r.runner.IsTile(a));
    const ParamList* params = ParamsOf(*p.Get<ObjectElement>(t));
    ASSERT_NE(params, nullptr);
    // dim1 counts the rows, so it is 4 here and not the 3 columns or the 12 values.
    EXPECT_EQ(params->Find("kt_coords")->dim1, 4);
    EXPECT_EQ(params->Find("note")->type, static_cast<UInt32>(API_ParString));
    // The project is as opened: nothing to undo.
    EXPECT_TRUE(r.host.GetUndo().Empty());
}

// The part gives O what the scenario leaves out. Its sizes 0.4 and 0.25 are taken over, kt_coords
// keeps the part's default, and kt_wall_length, which is 1 in the part, is overridden with 2.5 by
// the scenario.
TEST(ScenarioRunner, ObjectsTakeTheirPartsSizesAndDefaultsFromALibraryFolder)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ornavo_runner_lib";
    std::filesystem::create_directories(dir);
    {
        // The surrounding block closes the stream, so the text is on disk before the run reads the
        // folder.
        std::ofstream part(dir / "tile.part");
        // The array is declared with one row of three numbers, hence the nested [[0, 0, 0]] in the
        // expectation below; a flat list would be another shape.
        part << "uniqueId = {5E1E3A51-7F1B-4B0E-9C1A-0D6A1F0B7A11}-{00000000 0000-0000-0000-000000000000}\n"
                "name = Test tile\na = 0.4\nb = 0.25\n"
                "param kt_wall_length length = 1\nparam kt_coords number[1][3] = 0 0 0\n";
    }
    const std::string text = R"({"project": {"libraries": ["ornavo_runner_lib"], "elements": [
        {"id": "O", "type": "object", "part": "Test tile", "position": [1, 1], "parameters": {"kt_wall_length": 2.5}}]},
      "steps": [{"step": "expect", "parameter": "kt_wall_length", "of": "O", "value": 2.5},
                {"step": "expect", "parameter": "kt_coords", "of": "O", "value": [[0, 0, 0]]},
                {"step": "expect", "tiles": 1}]})";
    // The scenario is named as if it lay in the temporary folder, because "ornavo_runner_lib" is
    // looked up relative to the scenario's own folder.
    Scenario s = Parse(text, ::testing::TempDir() + "/run.json");
    Host host(28);
    ScenarioRunner runner(host, s);
    const RunResult result = runner.Run();
    // The folder goes before the first assertion can leave the test. What follows needs only what
    // the host has already loaded.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(result.completed) << result.error;
    // A run can complete with failed expectations, so each outcome is checked and its message
    // printed.
    for (const ExpectationOutcome& e : result.expectations)
        EXPECT_TRUE(e.passed) << e.message;
    const ObjectElement* o = host.GetProject().Get<ObjectElement>(runner.Ids().at("O"));
    EXPECT_EQ(o->a, 0.4);
    EXPECT_EQ(o->b, 0.25);
    // The index is given out by the host when it loads the part, so it is looked up by name and
    // not written as a fixed number.
    EXPECT_EQ(o->libIndex, host.GetLibraries().FindByName("Test tile")->index);
}

// The change of B and the adding of C are two undo steps. An undo without "times" takes back one
// of them, the newest, so the count goes from 4 to 3 and the column is gone while B keeps its new
// end and height.
TEST(ScenarioRunner, UserEditsAreUndoneStepByStep)
{
    Ran r(WithSteps(R"(
        {"step": "change", "id": "B", "set": {"end": [5, 6], "height": 2.5}},
        {"step": "add", "element": {"id": "C", "type": "column", "position": [2, 2]}},
        {"step": "expect", "elements": 4},
        {"step": "undo"},
        {"step": "expect", "elements": 3},
        {"step": "expect", "elements": 0, "type": "column"})"));
    ASSERT_TRUE(r.result.completed) << r.result.error;
    EXPECT_EQ(r.result.FailedExpectations(), 0u);
    const Wall* b = r.host.GetProject().Get<Wall>(r.runner.Ids().at("B"));
    EXPECT_EQ(b->end.y, 6.0);  // the change is the older step and stays
    EXPECT_EQ(b->height, 2.5);
    EXPECT_EQ(r.host.GetUndo().Depth(), 1u);
}

// The reference {"linkedFrom": "A", "index": 0} stands for the first tile that A links to, counted
// from zero, which is T. Deleting A must also remove the link that starts at T, and a single undo
// must bring back the wall together with its link and flag. The last step shows that the id "A"
// names the same wall again after the undo.
TEST(ScenarioRunner, DeletingAWallTakesItsLinksAndLinkedRefsReachTiles)
{
    Ran r(WithSteps(R"(
        {"step": "select", "ids": [{"linkedFrom": "A", "index": 0}]},
        {"step": "expect", "selected": 1},
        {"step": "delete", "ids": ["A"]},
        {"step": "expect", "links": 0, "of": "T"},
        {"step": "undo"},
        {"step": "expect", "links": 1, "of": "A", "flag": 2})"));
    ASSERT_TRUE(r.result.completed) << r.result.error;
    // `completed` says only that every step could be carried out, so the expectations need a check
    // of their own.
    for (const ExpectationOutcome& e : r.result.expectations)
        EXPECT_TRUE(e.passed) << e.message;
}

// One row is one run with a single expect step on the L-walls project. The message is checked for
// passing rows as well, because an outcome tells what was found either way.
struct ExpectCase {
    const char* name;
    const char* step;
    bool passes;
    const char* message;  // part of the outcome's message
};

// Link counts look at outgoing links only: T is reached by a link with flag 2 but sends one with
// flag 5, so LinksWithAFlag finds 0. The tolerance rows compare with the stored 5: 4.9 is off by
// 0.1, more than the allowed 0.01, while 4.995 is off by 0.005 and holds. A reference without a
// tile behind it, or a parameter asked of a wall, fails the expectation but does not stop the run.
const ExpectCase kExpectCases[] = {
    {"TilesHold", R"({"step": "expect", "tiles": 1})", true, "expected 1 tiles, found 1"},
    {"TilesOfAWallWithout", R"({"step": "expect", "tiles": 1, "of": "B"})", false, "linked from B, found 0"},
    {"ElementsOfAType", R"({"step": "expect", "elements": 2, "type": "wall"})", true, "2 wall elements"},
    {"LinksWithAFlag", R"({"step": "expect", "links": 1, "of": "T", "flag": 2})", false, "with flag 2, found 0"},
    {"ParameterValue", R"({"step": "expect", "parameter": "kt_wall_length", "of": "T", "value": 5})", true, "= 5"},
    {"ParameterOff", R"({"step": "expect", "parameter": "kt_wall_length", "of": "T", "value": 4.9, "tolerance": 0.01})",
     false, "found 5"},
    {"ParameterWithinTolerance",
     R"({"step": "expect", "parameter": "kt_wall_length", "of": "T", "value": 4.995, "tolerance": 0.01})", true, ""},
    {"ParameterText", R"({"step": "expect", "parameter": "note", "of": "T", "value": "x"})", true, ""},
    {"ParameterArray",
     R"({"step": "expect", "parameter": "kt_coords", "of": "T", "value": [[0, 0, 0], [0, 5, 0], [0, 5, 3], [-1, 0, 0]]})",
     true, ""},
    {"ParameterArrayOtherShape", R"({"step": "expect", "parameter": "kt_coords", "of": "T", "value": [0, 0, 0]})", false,
     "found 4x3"},
    {"ParameterMissing", R"({"step": "expect", "parameter": "kt_angles", "of": "T", "value": 0})", false, "has none"},
    {"ParameterOfAWall", R"({"step": "expect", "parameter": "x", "of": "A", "value": 0})", false, "no object"},
    {"NoTileAtThatIndex", R"({"step": "expect", "tiles": 0, "of": {"linkedFrom": "A", "index": 1}})", false,
     "links to 1 tile; expected one at index 1"},
    {"NoAlert", R"({"step": "expect", "alert": "Error"})", false, "expected alerts containing \"Error\", found 0"},
    {"NoReportCounted", R"({"step": "expect", "report": "", "count": 0})", true, ""},
    {"NotObserved", R"({"step": "expect", "observed": false, "of": "A"})", true, ""},
    {"Observed", R"({"step": "expect", "observed": true, "of": "A"})", false, "expected A observed, it is not"},
    {"NoCalls", R"({"step": "expect", "calls": 0, "operation": "HostCreateElement"})", true, ""},
    {"NoLeaks", R"({"step": "expect", "leakedHandles": 0})", true, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpectCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExpectCase& c, std::ostream* os) { *os << c.name; }

class Expectations : public ::testing::TestWithParam<ExpectCase> {};

TEST_P(Expectations, PassOrFailWithWhatWasFound)
{
    const ExpectCase& c = GetParam();
    // The row's step is the only one, which is why exactly one outcome is expected, at step 1.
    Ran r(WithSteps(c.step));
    // This holds for the failing rows too: an expectation that does not hold is recorded and the
    // run goes on.
    ASSERT_TRUE(r.result.completed) << r.result.error;
    ASSERT_EQ(r.result.expectations.size(), 1u);
    const ExpectationOutcome& e = r.result.expectations[0];
    EXPECT_EQ(e.passed, c.passes) << e.message;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    EXPECT_EQ(e.place.step, 1);
    // With one expectation in a completed run, the verdict on the whole run equals that of the
    // row.
    EXPECT_EQ(r.result.Passed(), c.passes);
}

// The row's name becomes part of the test's name, so it must be unique within the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Expectations, ::testing::ValuesIn(kExpectCases),
                         [](const ::testing::TestParamInfo<ExpectCase>& info) { return std::string(info.param.name); });

TEST(ExpectationTable, IsNotEmpty) { EXPECT_GT(std::size(kExpectCases), 10u); }

// `steps` may hold several steps. `step` counts from one, so a row whose first step works and
// whose second cannot be done has 2.
struct StopCase {
    const char* name;
    const char* steps;
    int step;             // the step that stops the run
    const char* message;  // part of the error
};

// DeletedTwice stops at 2 because the first deletion works. NothingToUndo stops at 1, since
// opening the project leaves nothing to undo; its second undo is never reached. The menu and
// palette rows fail because no add-on has registered anything with this host.
const StopCase kStopCases[] = {
    {"DeletedTwice", R"({"step": "delete", "ids": ["B"]}, {"step": "delete", "ids": ["B"]})", 2,
     "element \"B\" does not exist now (deleted)"},
    {"NothingToUndo", R"({"step": "undo", "times": 1}, {"step": "undo"})", 1, "nothing left to undo after 0 undos"},
    {"RefusedChange", R"({"step": "change", "id": "A", "set": {"faceDistance": 2}})", 1,
     "the host refuses the change of A"},
    {"MenuWithoutAddOn", R"({"step": "menu", "menu": 32700, "item": 1})", 1, "no menu of string list 32700"},
    {"PaletteButtonWithoutPalette", R"({"step": "palette", "button": "Wall"})", 1,
     "palette button \"Wall\": no palette is registered"},
    {"PaletteSizeWithoutPalette", R"({"step": "palette", "size": [300, 70]})", 1,
     "palette size 300 x 70: no palette is registered"},
    {"PaletteMessageWithoutPalette", R"({"step": "event", "kind": "palette", "code": "open"})", 1,
     "no palette is registered"},
    {"UnknownPart", R"({"step": "add", "element": {"id": "O", "type": "object", "part": "Nope", "position": [0, 0]}})", 1,
     "no loaded library part \"Nope\""},
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, AtTheStepThatCannotBeDone)
{
    const StopCase& c = GetParam();
    // The added expectation cannot hold, as the project has one tile. If the run went on after the
    // stop it would leave an outcome, so the empty list checked at the end shows that it did not.
    Ran r(WithSteps(std::string(c.steps) + R"(, {"step": "expect", "tiles": 99})"));
    EXPECT_FALSE(r.result.completed);
    // No expectation was recorded as failed here, so the verdict has to take the stop itself into
    // account.
    EXPECT_FALSE(r.result.Passed());
    EXPECT_NE(r.result.error.find("run.json:"), std::string::npos) << r.result.error;
    // The blank after the number keeps "step 1" from also matching "step 10".
    EXPECT_NE(r.result.error.find("step " + std::to_string(c.step) + " "), std::string::npos) << r.result.error;
    EXPECT_NE(r.result.error.find(c.message), std::string::npos) << r.result.error;
    EXPECT_TRUE(r.result.expectations.empty()) << "steps after the stop do not run";
}

INSTANTIATE_TEST_SUITE_P(Cases, Stops, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(StopTable, IsNotEmpty) { EXPECT_GE(std::size(kStopCases), 5u); }

// These steps only queue answers. Nothing asks during the run, so all five are still pending
// afterwards, and the test then asks as an add-on would and sees each one taken.
TEST(ScenarioRunner, AnswersGoToTheScriptedUserInOrder)
{
    Ran r(WithSteps(R"(
        {"step": "settings", "part": "Tile", "a": 0.5, "parameters": {"kt_refside": 1}},
        {"step": "alert", "button": 2},
        {"step": "folder", "path": "textures"},
        {"step": "dialog", "item": 3},
        {"step": "point", "path": [[1, 0], [2, 0]], "click": [3, 0, 1]})"));
    ASSERT_TRUE(r.result.completed) << r.result.error;
    ScriptedUser& user = r.host.GetUser();
    EXPECT_EQ(user.PendingAnswers(), 5u);
    const ToolSettingsAnswer settings = user.AskToolSettings(API_ToolboxItemRecord{});
    EXPECT_TRUE(settings.accept);
    EXPECT_EQ(settings.part, "Tile");
    EXPECT_EQ(settings.a, 0.5);
    ASSERT_EQ(settings.parameters.size(), 1u);
    // A JSON number arrives as a double even when it is written as 1; std::get would throw if the
    // value held another type.
    EXPECT_EQ(std::get<double>(settings.parameters[0].value), 1.0);
    EXPECT_EQ(user.AskAlert("question", {"Yes", "No"}), 2);
    // The scenario is named plain "run.json", so its folder is the current one, written as ".".
    EXPECT_EQ(user.AskFolder("/"), std::optional<std::string>("./textures"));  // relative to the scenario's folder
    EXPECT_EQ(user.AskModalDialog(1, "About"), std::optional<Int16>(3));
    const PointInputAnswer point = user.AskPoint("Click");
    EXPECT_FALSE(point.cancel);
    EXPECT_EQ(point.cursorPath.size(), 2u);
    EXPECT_EQ(point.click.z, 1.0);
    EXPECT_EQ(user.PendingAnswers(), 0u);
}

// The test makes the calls itself through OnCall. With "at": 2 the first call after the step
// passes, the second gets the error and the third passes again, so the fault strikes once and does
// not stay on.
TEST(ScenarioRunner, FaultsCountCallsFromTheirStep)
{
    Ran r(WithSteps(R"({"step": "fault", "operation": "HostGetElement", "error": "APIERR_BADID", "at": 2})"));
    ASSERT_TRUE(r.result.completed) << r.result.error;
    Faults& faults = r.host.GetFaults();
    EXPECT_EQ(faults.OnCall(ACAPI::HostOperation::HostGetElement), NoError);
    EXPECT_EQ(faults.OnCall(ACAPI::HostOperation::HostGetElement), APIERR_BADID);
    EXPECT_EQ(faults.OnCall(ACAPI::HostOperation::HostGetElement), NoError);
    const auto counts = r.runner.CallCounts();
    // Only operations that were called are listed, and setting up the project adds none. The call
    // that got the error counts as well, which makes 3.
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0], (std::pair<std::string, UInt32>{"HostGetElement", 3}));
}

// Handlers of a pretend add-on: they record what reached them.
std::vector<std::string> gSeen;

// Handlers are installed as plain function pointers and cannot carry state of their own, so they
// write to the shared gSeen. The entry also notes whether the host says that it is delivering a
// notification at that moment.
GSErrCode RecordElementEvent(const API_ElementEventRecord& event)
{
    Host* host = CurrentHost();
    gSeen.push_back("element " + std::to_string(event.eventCode) + " " + GS::Guid(event.header.guid).ToString() +
                    (host && host->GetEvents().InNotification() ? " in notification" : ""));
    return NoError;
}
GSErrCode RecordProjectEvent(UInt32 event, Int32) { gSeen.push_back("project " + std::to_string(event)); return NoError; }
GSErrCode RecordMenu(const API_MenuCommandParams* params)
{
    gSeen.push_back("menu " + std::to_string(params->menuResId) + " " + std::to_string(params->itemIndex));
    // The error is returned so that the test can find it in the text of the menu step.
    return APIERR_CANCEL;
}

// Ran cannot be used here, because it runs in its constructor and the handlers have to be
// installed between the making of the host and the run.
TEST(ScenarioRunner, RawEventsAndMenusReachWhatIsInstalled)
{
    // gSeen is global and outlives the test, so entries of an earlier run in the same process have
    // to go first.
    gSeen.clear();
    Scenario s = Parse(WithSteps(R"(
        {"step": "event", "kind": "element", "code": "updateInPlace", "id": "A"},
        {"step": "event", "kind": "project", "code": "saved"},
        {"step": "event", "kind": "project", "code": "closed"},
        {"step": "menu", "menu": 32700, "item": 3})"));
    Host host(26);
    ScenarioRunner runner(host, s);
    host.GetEvents().InstallObserver(&RecordElementEvent);
    // Only the saved event is in the mask. The "closed" step is still carried out, but it reaches
    // no handler, so four steps leave three entries.
    host.GetEvents().CatchProjectEvents(API_ProjectSaved, &RecordProjectEvent);
    // The menu has to be registered before a handler can be installed for it.
    ASSERT_TRUE(host.GetShell().RegisterMenu(32700, 0, 0));
    ASSERT_TRUE(host.GetShell().InstallMenuHandler(32700, &RecordMenu));
    const RunResult result = runner.Run();
    ASSERT_TRUE(result.completed) << result.error;
    const std::string a = runner.Ids().at("A").ToString();
    EXPECT_EQ(gSeen, (std::vector<std::string>{"element 12 " + a + " in notification", "project 4", "menu 32700 3"}));
    EXPECT_NE(result.steps[2].what.find("nobody catches it"), std::string::npos);
    // A handler that answers with an error does not stop the run, which completed above; the
    // answer is only told in the step's text.
    EXPECT_NE(result.steps[3].what.find("answered APIERR_CANCEL"), std::string::npos);
}

// The runner leaves the press to the clicker it is given. Returning true lets the run go on;
// returning false with a text stops it, and the text ends up in the run's error behind the
// button's name.
TEST(ScenarioRunner, APaletteClickGoesThroughTheClicker)
{
    Scenario s = Parse(WithSteps(R"({"step": "palette", "button": 1}, {"step": "palette", "button": "Roof"})"));
    Host host(28);
    ScenarioRunner runner(host, s);
    std::vector<std::string> clicked;
    // A button is named either by number, which arrives in `index`, or by its text, which arrives
    // in `caption`. The lambda writes to a local vector by reference, which is fine as long as the
    // run ends within this test.
    runner.SetPaletteClicker([&](Host&, const PaletteStep& step, std::string* error) {
        if (step.caption == "Roof") {
            *error = "the button is disabled";
            return false;
        }
        clicked.push_back(std::to_string(step.index));
        return true;
    });
    const RunResult result = runner.Run();
    EXPECT_EQ(clicked, std::vector<std::string>{"1"});
    // The message gives the place twice: the step counted from one and the index into the steps
    // array counted from zero.
    EXPECT_NE(result.error.find("step 2 (steps[1]): palette button \"Roof\": the button is disabled"), std::string::npos)
        << result.error;
}

// Two tiles are expected where there is one, so the reports describe a run that completed and yet
// failed. That keeps "completed" and "passed" apart in the checks below.
TEST(RunReport, PrintsTilesLinksAndExpectationsAsTextAndJson)
{
    Ran r(WithSteps(R"({"step": "expect", "tiles": 2})"));
    const RunReportInput input{r.host, r.runner, r.scenario, r.result, ""};
    const std::string text = FormatRunText(input);
    EXPECT_NE(text.find("T linked from A (flag 2)"), std::string::npos) << text;
    EXPECT_NE(text.find("kt_wall_length = 5"), std::string::npos) << text;
    EXPECT_NE(text.find("A -> T flag 2"), std::string::npos) << text;
    EXPECT_NE(text.find("FAILED run.json:"), std::string::npos) << text;
    EXPECT_NE(text.find("result: FAILED"), std::string::npos) << text;

    rapidjson::Document doc;
    // Parse copies the strings it reads into the document, so the temporary text may go away at
    // the end of this statement.
    doc.Parse(FormatRunJson(input).c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_FALSE(doc["passed"].GetBool());
    EXPECT_TRUE(doc["completed"].GetBool());
    EXPECT_EQ(doc["interface"].GetInt(), 28);
    EXPECT_TRUE(doc["addOn"].IsNull());
    ASSERT_EQ(doc["elements"].Size(), 3u);
    ASSERT_EQ(doc["tiles"].Size(), 1u);
    const auto& tile = doc["tiles"][0];
    EXPECT_STREQ(tile["name"].GetString(), "T");
    EXPECT_STREQ(tile["linkedFrom"][0]["element"].GetString(), "A");
    // The tile lists the link that arrives from A, with flag 2; the flag 5 of its own link back
    // must not appear here.
    EXPECT_EQ(tile["linkedFrom"][0]["flag"].GetUint(), 2u);
    EXPECT_EQ(tile["parameters"]["kt_wall_length"].GetDouble(), 5.0);
    EXPECT_EQ(tile["parameters"]["kt_coords"].Size(), 4u);
    // Rows come first: the second row of kt_coords is [0, 5, 0], and its second value is 5.
    EXPECT_EQ(tile["parameters"]["kt_coords"][1][1].GetDouble(), 5.0);
    // The overall list holds both directions, unlike the tile's "linkedFrom".
    EXPECT_EQ(doc["links"].Size(), 2u);
    ASSERT_EQ(doc["expectations"].Size(), 1u);
    EXPECT_FALSE(doc["expectations"][0]["passed"].GetBool());

    // The drawing takes its shapes from the host and the runner alone, and labels the tile's face
    // with the wall and the flag of the link that reaches it.
    const std::vector<svg::TileShape> shapes = TileShapesForDrawing(r.host, r.runner);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].faceLabel, "wall A, link flag 2");
}

}  // namespace
}  // namespace host::scenario
