// Reading scenario files: a complete file gives every element and step with its values; every kind
// of mistake stops the reading with the file, the place and what was expected; hostile nesting is
// refused without recursion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

#include "ACAPI/ErrorCodes.hpp"
#include "scenario/JsonTree.hpp"
#include "scenario/ScenarioReader.hpp"

namespace host::scenario {
namespace {

// The reader tests below pick elements and steps from this text by position and expect 7 elements
// and 17 steps, so a new entry in the middle shifts their indices. Order matters to the reader
// too: "D" may be deleted only because an earlier step adds it. The test that loads from disk
// writes this same text.
const char* const kGood = R"({
  "name": "corner",
  "interface": 26,
  "project": {
    "stories": {"first": -1, "levels": [-3, 0, 3]},
    "libraries": ["lib"],
    "elements": [
      {"id": "A", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.25, "flipped": true},
      {"id": "B", "type": "wall", "begin": [5, 0], "end": [5, 4], "story": 1, "height": 2.5},
      {"id": "W", "type": "opening", "owner": "A", "kind": "door", "position": 2, "width": 0.9, "height": 2.1},
      {"id": "S", "type": "slab", "level": 0.1, "contours": [
        [[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]],
        {"points": [[1, 1], [2, 1], [2, 2], [1, 1]], "arcs": [[0, 0.5]]}]},
      {"id": "O", "type": "object", "part": "Tile", "position": [1, 1], "a": 0.3,
       "parameters": {"kt_refside": 0, "label": "x", "on": true, "m": [[1, 2], [3, 4]]}},
      {"id": "R", "type": "roof", "outline": [[0, 0], [4, 0], [4, 3]], "pivotBegin": [0, 0], "pivotEnd": [4, 0]},
      {"id": "C", "type": "column", "position": [8, 8], "comment": "not supported by the add-on"}
    ]
  },
  "steps": [
    {"step": "select", "ids": ["A", "S"]},
    {"step": "menu", "menu": 32700, "item": 1},
    {"step": "palette", "button": "Wall"},
    {"step": "settings", "part": "Tile", "parameters": {"kt_refside": 1}},
    {"step": "point", "path": [[1, 0], [2, 0, 0.5]], "click": [3, 0]},
    {"step": "alert", "button": 2},
    {"step": "folder", "cancel": true},
    {"step": "change", "id": "A", "set": {"end": [6, 0]}},
    {"step": "add", "element": {"id": "D", "type": "wall", "begin": [0, 4], "end": [5, 4]}},
    {"step": "delete", "ids": ["D", {"linkedFrom": "A", "index": 1}]},
    {"step": "undo", "times": 2},
    {"step": "event", "kind": "element", "code": "updateInPlace", "id": "A"},
    {"step": "fault", "operation": "HostCreateElement", "error": "APIERR_MEMFULL", "from": 2},
    {"step": "fault", "clear": true},
    {"step": "expect", "tiles": 3, "of": "A"},
    {"step": "expect", "parameter": "kt_wall_length", "of": {"linkedFrom": "A"}, "value": 5, "tolerance": 1e-6},
    {"step": "expect", "alert": "Error", "count": 1}
  ]
})";

TEST(ScenarioReader, ReadsEveryElementAndStepWithItsValues)
{
    // The text is parsed from memory; the path only supplies the name used in messages and the
    // scenario's folder, here "dir".
    const ScenarioLoad load = ParseScenario(kGood, "dir/good.json");
    ASSERT_TRUE(load.Ok()) << load.error.Format();
    const Scenario& s = *load.scenario;
    EXPECT_EQ(s.name, "corner");
    EXPECT_EQ(s.folder, "dir");
    EXPECT_EQ(s.hostInterface, 26);
    ASSERT_TRUE(s.project.stories.has_value());
    EXPECT_EQ(s.project.stories->first, -1);
    EXPECT_EQ(s.project.libraries, std::vector<std::string>{"lib"});
    ASSERT_EQ(s.project.elements.size(), 7u);

    // std::get throws if the element was read as another type, so these lines check the type along
    // with the values.
    const Wall& a = std::get<Wall>(s.project.elements[0].data);
    EXPECT_EQ(a.end.x, 5.0);
    EXPECT_EQ(a.thickness, 0.25);
    EXPECT_TRUE(a.flipped);
    EXPECT_EQ(a.height, Wall{}.height);  // not given: the model's default
    EXPECT_EQ(std::get<Wall>(s.project.elements[1].data).story, 1);

    const ElementSpec& door = s.project.elements[2];
    // The owner stays the id from the file and is kept beside the opening's data.
    EXPECT_EQ(door.ownerId, "A");
    EXPECT_EQ(std::get<Opening>(door.data).kind, OpeningKind::Door);
    EXPECT_EQ(std::get<Opening>(door.data).sillHeight, 0.0);  // a door stands on the wall's bottom

    const Slab& slab = std::get<Slab>(s.project.elements[3].data);
    EXPECT_EQ(slab.polygon.ContourCount(), 2);
    EXPECT_EQ(slab.polygon.CoordCount(), 5 + 4);  // each contour keeps its closing repeat
    ASSERT_EQ(slab.polygon.arcs.size(), 1u);
    // The file counts arc points from 0 within their own contour, while the polygon counts from 1
    // across all contours. The outer contour takes coordinates 1 to 5, so point 0 of the hole
    // becomes 0 + 5 + 1 = 6.
    EXPECT_EQ(slab.polygon.arcs[0].begIndex, 6);

    const ElementSpec& object = s.project.elements[4];
    EXPECT_EQ(object.part, "Tile");
    EXPECT_EQ(object.a, 0.3);
    // A size that the file leaves out stays empty, so it can be told apart from a given number.
    EXPECT_FALSE(object.b.has_value());
    // Parameters keep the order of the file: kt_refside, label, on, m. The boolean is stored as
    // the number 1, and the matrix is flattened row by row with its row and column counts beside
    // it.
    ASSERT_EQ(object.parameters.size(), 4u);
    EXPECT_EQ(object.parameters[1].kind, ParamValue::Kind::Text);
    EXPECT_EQ(object.parameters[2].number, 1.0);
    EXPECT_EQ(object.parameters[3].rows, 2);
    EXPECT_EQ(object.parameters[3].columns, 2);
    EXPECT_EQ(object.parameters[3].values, (std::vector<double>{1, 2, 3, 4}));

    // A roof outline is given without repeating its first point, unlike the slab contours above.
    EXPECT_EQ(std::get<Roof>(s.project.elements[5].data).outline.size(), 3u);

    // Steps are numbered from 1 for the reader of a message, while JSON paths count from 0: the
    // entry at steps[0] is step 1.
    ASSERT_EQ(s.steps.size(), 17u);
    for (std::size_t i = 0; i < s.steps.size(); ++i)
        EXPECT_EQ(s.steps[i].place.step, static_cast<int>(i) + 1);
    EXPECT_EQ(std::get<SelectStep>(s.steps[0].action).refs.size(), 2u);
    EXPECT_EQ(std::get<MenuStep>(s.steps[1].action).item, 1u);
    EXPECT_EQ(std::get<PaletteStep>(s.steps[2].action).caption, "Wall");
    EXPECT_EQ(std::get<SettingsAnswer>(s.steps[3].action).parameters.at(0).number, 1.0);
    const PointAnswer& point = std::get<PointAnswer>(s.steps[4].action);
    ASSERT_EQ(point.path.size(), 2u);
    // The third number of a point is its height; the first path point gives only two.
    EXPECT_EQ(point.path[1].z, 0.5);
    EXPECT_EQ(point.click->x, 3.0);
    EXPECT_EQ(std::get<AlertAnswer>(s.steps[5].action).button, 2);
    // A cancelled folder dialog is expressed by an answer that holds no folder.
    EXPECT_FALSE(std::get<FolderAnswer>(s.steps[6].action).folder.has_value());
    // The step names only the id "A". The reader looks up that element's type, which decides the
    // fields allowed in "set".
    EXPECT_EQ(std::get<ChangeStep>(s.steps[7].action).type, ElementType::Wall);
    EXPECT_EQ(std::get<AddStep>(s.steps[8].action).element.id, "D");
    const DeleteStep& del = std::get<DeleteStep>(s.steps[9].action);
    EXPECT_EQ(del.refs[1].linkedFrom, "A");
    EXPECT_EQ(del.refs[1].index, 1);
    EXPECT_EQ(std::get<UndoStep>(s.steps[10].action).times, 2);
    // The event is named in the file and turned into its numeric code on reading.
    EXPECT_EQ(std::get<EventStep>(s.steps[11].action).code, 12u);
    const FaultStep& fault = std::get<FaultStep>(s.steps[12].action);
    EXPECT_EQ(fault.error, APIERR_MEMFULL);
    // "from" makes the fault last from the given call onward, so it sets both the flag and the
    // call number 2.
    EXPECT_TRUE(fault.onward);
    EXPECT_EQ(fault.call, 2u);
    EXPECT_TRUE(std::get<FaultStep>(s.steps[13].action).clear);
    const Expectation& tiles = std::get<ExpectStep>(s.steps[14].action).expectation;
    EXPECT_EQ(tiles.kind, Expectation::Kind::Tiles);
    EXPECT_EQ(tiles.count, 3);
    EXPECT_EQ(tiles.of->id, "A");
    const Expectation& param = std::get<ExpectStep>(s.steps[15].action).expectation;
    EXPECT_EQ(param.name, "kt_wall_length");
    EXPECT_EQ(param.tolerance, 1e-6);
    // The file gives no index for this linked element, so the first one, 0, is meant. The delete
    // step above names index 1 explicitly.
    EXPECT_EQ(param.of->index, 0);
}

TEST(ScenarioReader, ChangeAppliesOnlyTheGivenFields)
{
    const ScenarioLoad load = ParseScenario(R"({"project": {"elements": [
        {"id": "A", "type": "wall", "begin": [0, 0], "end": [5, 0]}]},
      "steps": [{"step": "change", "id": "A", "set": {"thickness": 0.4, "end": [7, 1]}}]})",
                                            "c.json");
    ASSERT_TRUE(load.Ok()) << load.error.Format();
    // The target is not the wall from the scenario: a change step holds the new values and can be
    // applied to any wall. Height 2.0 is set first because the step does not mention it, so it
    // must survive.
    ElementData data = Wall{};
    std::get<Wall>(data).height = 2.0;
    ElementSpec extras;
    ApplyChange(std::get<ChangeStep>(load.scenario->steps[0].action), data, extras);
    const Wall& w = std::get<Wall>(data);
    EXPECT_EQ(w.thickness, 0.4);
    EXPECT_EQ(w.end.x, 7.0);
    EXPECT_EQ(w.end.y, 1.0);
    EXPECT_EQ(w.height, 2.0);

    ElementData slab = Slab{};
    // The step was read for a wall, and its fields cannot be applied to another type, so the
    // mismatch throws.
    EXPECT_THROW(ApplyChange(std::get<ChangeStep>(load.scenario->steps[0].action), slab, extras), std::runtime_error);
}

// A bad file: '@' marks where the message must point (it is removed before reading).
struct BadCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Only the first '@' is taken as the mark and removed, so the text must not hold another one
    // before it.
    const char* text;
    const char* path;     // the JSON path named, "" for none
    int step;             // 0 outside the steps
    const char* message;  // a part of what the message says
};

const BadCase kBadCases[] = {
    {"PaletteButtonAndSize", "{\"steps\": [{\"step\": \"palette\", \"button\": 1, \"size\": @[1, 2]}]}",
     "steps[0].size", 1, "either a button or a size, not both"},
    {"PaletteSizeOfThree", "{\"steps\": [{\"step\": \"palette\", \"size\": @[1, 2, 3]}]}", "steps[0].size", 1,
     "[width, height] in pixels"},
    {"SyntaxError", "{\"steps\": [\n  {\"step\": \"undo\"} @{\"step\": \"undo\"}]}", "", 0, "invalid JSON"},
    {"NotAnObject", "@[1, 2]", "", 0, "expected a scenario (a JSON object), found an array"},
    {"UnknownTopField", "{\"steps\": [], @\"colour\": 1}", "colour", 0, "unknown field \"colour\""},
    {"UnknownWallField",
     "{\"project\": {\"elements\": [{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0], \"end\": [5, 0],\n"
     "    @\"thikness\": 0.2}]}, \"steps\": []}",
     "project.elements[0].thikness", 0, "expected one of: id, type, begin, end, thickness"},
    {"WrongType",
     "{\"project\": {\"elements\": [{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0], \"end\": [5, 0],\n"
     "    \"thickness\": @\"0.3\"}]}, \"steps\": []}",
     "project.elements[0].thickness", 0, "expected a number > 0, found \"0.3\""},
    {"ZeroThickness",
     "{\"project\": {\"elements\": [{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0], \"end\": [5, 0],\n"
     "    \"thickness\": @0}]}, \"steps\": []}",
     "project.elements[0].thickness", 0, "expected a number > 0, found 0"},
    {"MissingField", "{\"project\": {\"elements\": [@{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0]}]}, \"steps\": []}",
     "project.elements[0]", 0, "missing \"end\" in an element"},
    {"ZeroLengthWall",
     "{\"project\": {\"elements\": [@{\"id\": \"A\", \"type\": \"wall\", \"begin\": [1, 1], \"end\": [1, 1]}]}, \"steps\": []}",
     "project.elements[0]", 0, "expected a valid wall"},
    {"UnknownId", "{\"project\": {\"elements\": [{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0], \"end\": [5, 0]}]},\n"
                  " \"steps\": [{\"step\": \"undo\"}, {\"step\": \"select\", \"ids\": [\"A\", @\"B\"]}]}",
     "steps[1].ids[1]", 2, "unknown element id \"B\"; expected one of: A"},
    {"IdUsedBeforeItsAddStep",
     "{\"steps\": [{\"step\": \"delete\", \"ids\": [@\"D\"]},\n"
     " {\"step\": \"add\", \"element\": {\"id\": \"D\", \"type\": \"column\", \"position\": [0, 0]}}]}",
     "steps[0].ids[0]", 1, "unknown element id \"D\""},
    {"DuplicateId",
     "{\"project\": {\"elements\": [{\"id\": \"A\", \"type\": \"column\", \"position\": [0, 0]},\n"
     " {\"id\": @\"A\", \"type\": \"column\", \"position\": [1, 0]}]}, \"steps\": []}",
     "project.elements[1].id", 0, "duplicate element id \"A\""},
    {"SlabNotClosed",
     "{\"project\": {\"elements\": [{\"id\": \"S\", \"type\": \"slab\", \"contours\": [\n"
     "  [[0, 0], [4, 0], [4, 3], @[0, 3]]]}]}, \"steps\": []}",
     "project.elements[0].contours[0][3]", 0, "contour 1 is not closed: expected its last point to repeat its first (0, 0)"},
    {"HoleOutsideSlab",
     "{\"project\": {\"elements\": [{\"id\": \"S\", \"type\": \"slab\", \"contours\": @[\n"
     "  [[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]], [[5, 5], [6, 5], [6, 6], [5, 5]]]}]}, \"steps\": []}",
     "project.elements[0].contours", 0, "not inside the outer contour"},
    {"OwnerNotAWall",
     "{\"project\": {\"elements\": [{\"id\": \"C\", \"type\": \"column\", \"position\": [0, 0]},\n"
     " {\"id\": \"W\", \"type\": \"opening\", \"owner\": @\"C\", \"position\": 1}]}, \"steps\": []}",
     "project.elements[1].owner", 0, "expected the id of a wall"},
    {"NoSuchStory",
     "{\"project\": {\"elements\": [@{\"id\": \"A\", \"type\": \"wall\", \"begin\": [0, 0], \"end\": [5, 0], \"story\": 3}]},"
     " \"steps\": []}",
     "project.elements[0]", 0, "no story 3"},
    {"DuplicateMember", "{\"steps\": [], @\"steps\": []}", "", 0, "duplicate member \"steps\""},
    {"UnknownStep", "{\"steps\": [{\"step\": @\"jump\"}]}", "steps[0].step", 1, "expected one of select, menu"},
    {"NotAnInteger", "{\"steps\": [{\"step\": \"menu\", \"menu\": 32700, \"item\": @1.5}]}", "steps[0].item", 1,
     "expected an integer from 1 to 1000, found 1.5"},
    {"UnknownOperation", "{\"steps\": [{\"step\": \"fault\", \"operation\": @\"HostFly\", \"error\": 1, \"at\": 1}]}",
     "steps[0].operation", 1, "expected the name of a host operation"},
    {"UnknownErrorName",
     "{\"steps\": [{\"step\": \"fault\", \"operation\": \"HostGetElement\", \"error\": @\"APIERR_NOPE\", \"at\": 1}]}",
     "steps[0].error", 1, "expected the name of a host error code"},
    {"FaultWithoutCall", "{\"steps\": [@{\"step\": \"fault\", \"operation\": \"HostGetElement\", \"error\": 1}]}",
     "steps[0]", 1, "expected exactly one of \"at\""},
    {"TwoExpectations", "{\"steps\": [{\"step\": \"expect\", \"tiles\": 1, \"selected\": @0}]}", "steps[0].selected", 1,
     "one expectation per step"},
    {"ChangeFieldOfAnotherType",
     "{\"project\": {\"elements\": [{\"id\": \"C\", \"type\": \"column\", \"position\": [0, 0]}]},\n"
     " \"steps\": [{\"step\": \"change\", \"id\": \"C\", \"set\": {@\"thickness\": 1}}]}",
     "steps[0].set.thickness", 1, "unknown field \"thickness\" in the new values of column"},
    {"PointWithoutClick", "{\"steps\": [@{\"step\": \"point\", \"path\": [[0, 0]]}]}", "steps[0]", 1,
     "expected exactly one of \"click\""},
    {"InvalidUtf8", "{\"name\": \"@\xC3\x28\", \"steps\": []}", "", 0, "invalid JSON"},
    {"StoriesWithoutZero", "{\"project\": {\"stories\": @{\"first\": 1, \"levels\": [3]}}, \"steps\": []}",
     "project.stories", 0, "include story 0"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadScenario : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScenario, StopsWithFilePlaceAndWhatWasExpected)
{
    const BadCase& c = GetParam();
    std::string text = c.text;
    const std::size_t marker = text.find('@');
    // Stops here because erasing at npos would throw instead of naming the faulty case.
    ASSERT_NE(marker, std::string::npos) << "the case marks its place";
    // After the removal the same index points at the character that followed the mark, which is
    // where the message must point.
    text.erase(marker, 1);
    // Works out the expected place independently of the reader. Both numbers start at 1, and UTF-8
    // continuation bytes do not advance the column, so a multi-byte character counts once. In
    // "SyntaxError" the second line has 2 spaces, a step of 16 characters and 1 space before the
    // mark: 19 characters, so column 20.
    int line = 1, column = 1;
    for (std::size_t i = 0; i < marker; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }

    const ScenarioLoad load = ParseScenario(text, "bad.json");
    ASSERT_FALSE(load.Ok());
    // A mistake late in the text must not hand out the elements and steps read before it.
    EXPECT_FALSE(load.scenario.has_value()) << "nothing is half-loaded";
    const ScenarioError& e = load.error;
    EXPECT_EQ(e.place.file, "bad.json");
    EXPECT_EQ(e.place.text.line, line) << e.Format();
    EXPECT_EQ(e.place.text.column, column) << e.Format();
    EXPECT_EQ(e.place.path, c.path) << e.Format();
    EXPECT_EQ(e.place.step, c.step) << e.Format();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Format();

    const std::string formatted = e.Format();
    const std::string where = "bad.json:" + std::to_string(line) + ":" + std::to_string(column) + ":";
    // rfind with start position 0 can match only at the beginning, so this checks that the message
    // opens with file, line and column.
    EXPECT_EQ(formatted.rfind(where, 0), 0u) << formatted;
    // Step 0 stands for a mistake outside the steps, where there is no number to look for.
    if (c.step > 0) {
        EXPECT_NE(formatted.find("step " + std::to_string(c.step)), std::string::npos) << formatted;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScenario, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// An instantiation over a table that lost its entries would test little or nothing without
// failing, so the size is held above 20.
TEST(ScenarioReader, BadCaseTableIsNotEmpty) { EXPECT_GT(std::size(kBadCases), 20u); }

TEST(ScenarioReader, HostileNestingIsRefusedBeforeParsing)
{
    // Far deeper than any recursive parser's stack would survive.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const ScenarioLoad load = ParseScenario(deep, "deep.json");
    ASSERT_FALSE(load.Ok());
    EXPECT_NE(load.error.message.find("nested deeper than 64"), std::string::npos) << load.error.Format();
    // 64 levels are allowed, so the error points at the 65th bracket, the first one too many.
    EXPECT_EQ(load.error.place.text.column, 65);

    // 64 levels are fine for the JSON reader (the scenario then refuses the shape).
    const std::string ok = "{\"a\":" + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_TRUE(ReadJson(ok).ok) << ReadJson(ok).error;
    // Brackets inside strings do not count.
    EXPECT_TRUE(ReadJson("{\"a\": \"" + std::string(100, '[') + "\"}").ok);
}

TEST(ScenarioReader, AMissingFileIsNamed)
{
    const ScenarioLoad load = LoadScenarioFile("/nonexistent/dir/s.json");
    ASSERT_FALSE(load.Ok());
    // Nothing was read, so the message has neither line nor column, only the path as it was passed
    // in.
    EXPECT_EQ(load.error.Format(), "/nonexistent/dir/s.json: cannot open the scenario file");
}

TEST(ScenarioReader, LoadsAFileFromDisk)
{
    // The inner block below closes the stream, which flushes the text to disk before the reader
    // opens the file.
    const std::string path = ::testing::TempDir() + "/ornavo_scenario_reader.json";
    {
        std::ofstream out(path);
        out << kGood;
    }
    const ScenarioLoad load = LoadScenarioFile(path);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(load.Ok()) << load.error.Format();
    EXPECT_EQ(load.scenario->file, path);
    EXPECT_EQ(load.scenario->steps.size(), 17u);
}

TEST(JsonTree, RemembersWhereValuesAndNamesBegin)
{
    const JsonReadResult r = ReadJson("{\n  \"a\\\"b\": [1, -2.5e3, \"x\\\\\", true],\n  \"n\": null, \"o\": {}\n}");
    ASSERT_TRUE(r.ok) << r.error;
    const JsonMember& a = r.root.members.at(0);
    EXPECT_EQ(a.name, "a\"b");
    EXPECT_EQ(a.place.line, 2);
    EXPECT_EQ(a.place.column, 3);
    EXPECT_EQ(a.value.place.column, 11);
    const auto& items = a.value.items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].integral);
    EXPECT_EQ(items[1].place.column, 15);
    // The value is the whole number -2500, but it is written with a fraction and an exponent, so
    // it does not count as an integer.
    EXPECT_FALSE(items[1].integral);
    EXPECT_EQ(items[1].number, -2500.0);
    // The string ends in an escaped backslash. Taking that backslash as an escape of the closing
    // quote would run on into the next item, which the place of the fourth item would also show.
    EXPECT_EQ(items[2].text, "x\\");
    EXPECT_EQ(items[2].place.column, 23);
    EXPECT_EQ(items[3].place.column, 30);
    EXPECT_EQ(r.root.Find("n")->place.line, 3);
    // Find gives the value, so this is the place of null, not of the name "n", which begins at
    // column 3.
    EXPECT_EQ(r.root.Find("n")->place.column, 8);
    EXPECT_EQ(r.root.Find("o")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(r.root.Find("o")->place.column, 19);
}

}  // namespace
}  // namespace host::scenario
