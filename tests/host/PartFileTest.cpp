// Library part files: unique ids, the part format with its exact errors, and the parameter script.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/LibraryTestData.hpp"
#include "library/PartFile.hpp"

namespace {

using host::Param;
using host::ParamList;
using host::PartDefinition;
using host::PartUniqueId;

// ---- Unique ids -------------------------------------------------------------------------------------

struct IdCase {
    // Becomes the last part of the generated test name, so it has to be unique in the table and
    // made of letters and digits.
    const char* name;
    const char* text;
    // A true here also promises that the text is a spelling of testdata::WallTileId, because every
    // accepted row is compared with that one id.
    bool valid;
};

class UniqueIdParse : public ::testing::TestWithParam<IdCase> {};

// Parse returns an optional, so a refused text shows up as an empty result. The ASSERT settles
// whether there is an id before the body looks inside it.
TEST_P(UniqueIdParse, AcceptsOnlyTheBracedPair)
{
    const auto id = PartUniqueId::Parse(GetParam().text);
    ASSERT_EQ(id.has_value(), GetParam().valid);
    if (id) {
        // Printing must bring every accepted spelling back to one form: upper case digits, and a
        // blank after the first group of the revision. The LowerCase row goes in as "6f0c2b5e..."
        // and comes out as "6F0C2B5E...".
        EXPECT_EQ(id->ToString(), testdata::WallTileId);
    }
}

// Each refused row departs from the canonical text in one respect. The blank is allowed in a
// single place, after the first group of the revision guid: "{00000000 0000-..." and
// "{00000000-0000-..." both parse, while "{00000000-0000 0000-..." and a blank in the main guid do
// not.
const IdCase kIdCases[] = {
    {"Canonical", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000 0000-0000-0000-000000000000}", true},
    {"HyphenInRevision", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000-0000-0000-0000-000000000000}", true},
    {"LowerCase", "{6f0c2b5e-3a1d-4e8b-9c27-5d4a0e1f7b31}-{00000000 0000-0000-0000-000000000000}", true},
    {"BlankInMainGuid", "{6F0C2B5E 3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000 0000-0000-0000-000000000000}", false},
    {"BlankElsewhereInRevision", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000-0000 0000-0000-000000000000}", false},
    {"NoRevision", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}", false},
    {"NoBraces", "6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31-00000000 0000-0000-0000-000000000000", false},
    {"NotHex", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B3G}-{00000000 0000-0000-0000-000000000000}", false},
    {"BlankSeparator", "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31} {00000000 0000-0000-0000-000000000000}", false},
};

INSTANTIATE_TEST_SUITE_P(Texts, UniqueIdParse, ::testing::ValuesIn(kIdCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The part format --------------------------------------------------------------------------------

TEST(PartFile, ReadsTheWallTile)
{
    PartDefinition part;
    std::string error;
    // ASSERT, since every later check reads the part that this call fills; the streamed error then
    // tells why the file was refused.
    ASSERT_TRUE(host::ReadPartFile(testdata::DataLocation("library/WallTile.part"), &part, &error)) << error;
    EXPECT_EQ(part.uniqueId.ToString(), testdata::WallTileId);
    EXPECT_EQ(part.name, "Test wall tile");
    EXPECT_EQ(part.a, 1.0);
    EXPECT_EQ(part.b, 0.5);
    EXPECT_FALSE(part.libraryGlobal);

    struct Expected {
        const char* name;
        UInt32 type;
        Int32 dim1;
        Int32 dim2;
    };
    // The rows stand in the order in which the part file declares its parameters, because the loop
    // compares by index. Dimensions 0, 0 mark a single value, and an array has both at 1 or more.
    const Expected expected[] = {
        {"kt_coords", API_ParLength, 5, 3},  {"kt_angles", API_ParAngle, 1, 2},  {"kt_wall_length", API_ParLength, 0, 0},
        {"kt_wall_height", API_ParLength, 0, 0}, {"kt_refside", API_ParReal, 0, 0}, {"kt_bSameDirection", API_ParReal, 0, 0},
        {"kt_rings", API_ParInteger, 0, 0},  {"kt_points", API_ParInteger, 0, 0},
    };
    // Checked with ASSERT so that the loop cannot index past the end of the shorter list.
    ASSERT_EQ(part.params.Size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const Param& p = part.params.Params()[i];
        EXPECT_EQ(p.name, expected[i].name);
        EXPECT_EQ(p.type, expected[i].type);
        EXPECT_EQ(p.dim1, expected[i].dim1);
        EXPECT_EQ(p.dim2, expected[i].dim2);
    }
    // Array values are stored row by row: 5 rows of 3 give these 15 numbers. Each row is a status
    // followed by x and y; the four corners have status 0, and the row with -1 closes the ring at
    // its first point.
    EXPECT_EQ(part.params.Find("kt_coords")->numbers,
              (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0}));
    EXPECT_EQ(part.params.Find("kt_wall_height")->number, 3.0);
    // Targets come back in the order of the script's statements.
    EXPECT_EQ(part.script.Targets(), (std::vector<std::string>{"kt_rings", "kt_points"}));
}

TEST(PartFile, ReadsEveryValueForm)
{
    // Line endings are mixed on purpose: the name line ends in \r\n and the others in \n. Zero is
    // a legal size for b. After C++ has removed its own escapes, the path line still holds \\, \"
    // and \n as two-character escapes, which the part parser has to resolve itself.
    const std::string text =
        "uniqueId = {3C9E5A12-8D4F-4B7A-A1E6-0F2D7C8B9A63}-{00000000-0000-0000-0000-000000000001}\n"
        "name = Forms\r\n"
        "a = 2\n"
        "b = 0\n"
        "global = true\n"
        "param flag boolean = true\n"
        "param count integer = -7\n"
        "param path string = \"C:\\\\tex \\\"a\\\"\\nb\"\n"
        "param labels string[1][2] = \"x y\" \"\"\n"
        "param turn angle = 1.5e-1\n";
    PartDefinition part;
    std::string error;
    ASSERT_TRUE(host::ParsePartText(text, "forms.part", &part, &error)) << error;
    EXPECT_TRUE(part.libraryGlobal);
    // A guid printed by itself has hyphens throughout; the blank after the first group appears
    // just when the whole unique id is printed.
    EXPECT_EQ(part.uniqueId.revision.ToString(), "00000000-0000-0000-0000-000000000001");
    // Booleans share the number field with the other numeric types, true being 1.0.
    EXPECT_EQ(part.params.Find("flag")->number, 1.0);
    EXPECT_EQ(part.params.Find("count")->number, -7.0);
    EXPECT_EQ(part.params.Find("path")->text, u"C:\\tex \"a\"\nb");
    // An empty text in quotes counts as a value, so "x y" and "" together fill the 1 x 2 = 2
    // places of the array.
    EXPECT_EQ(part.params.Find("labels")->texts, (std::vector<std::u16string>{u"x y", u""}));
    // Exact comparison works because 1.5e-1 and 0.15 denote the same decimal value and so convert
    // to the same double.
    EXPECT_EQ(part.params.Find("turn")->number, 0.15);
}

struct PartErrorCase {
    const char* name;
    const char* body;   // after a valid head of four lines (uniqueId, name, a, b)
    const char* error;  // the whole message for the source "p.part"
};

constexpr const char* kHead =
    "uniqueId = {6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000 0000-0000-0000-000000000000}\n"
    "name = P\n"
    "a = 1\n"
    "b = 1\n";

class PartParseError : public ::testing::TestWithParam<PartErrorCase> {};

TEST_P(PartParseError, NamesFileLineAndWhatWasExpected)
{
    PartDefinition part;
    // A marker for the rule that a failed parse leaves the caller's part alone. The head does hold
    // a valid "name = P", so a parser that wrote straight into the output would leave "P" here.
    part.name = "untouched";
    std::string error;
    EXPECT_FALSE(host::ParsePartText(std::string(kHead) + GetParam().body, "p.part", &part, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(part.name, "untouched");
}

const PartErrorCase kPartErrors[] = {
    {"UnknownKey", "colour = red\n", "p.part:5: expected uniqueId, name, a, b, global, param or script, found \"colour\""},
    {"NoEquals", "\n# c\nwhatever\n", "p.part:7: expected \"<key> = <value>\", \"param ...\" or \"script ...\""},
    {"KeyTwice", "a = 2\n", "p.part:5: expected \"a\" once; it was given on line 3"},
    {"BadGlobal", "global = yes\n", "p.part:5: expected true or false for \"global\", found \"yes\""},
    {"UnknownType", "param x colour = 1\n",
     "p.part:5: expected a type number, length, angle, boolean, integer or string, found \"colour\""},
    {"NoType", "param x = 1\n", "p.part:5: expected a parameter name and a type before '='"},
    {"BadName", "param 1x number = 1\n",
     "p.part:5: expected a parameter name of 1 to 31 letters, digits or '_', found \"1x\""},
    {"LongName", "param a_parameter_name_of_32_bytes_xyz number = 1\n",
     "p.part:5: expected a parameter name of 1 to 31 letters, digits or '_', found \"a_parameter_name_of_32_bytes_xyz\""},
    {"SizeName", "param A number = 1\n", "p.part:5: expected a parameter name other than A and B, which name the part's sizes"},
    {"DeclaredTwice", "param x number = 1\nparam x length = 2\n",
     "p.part:6: expected each parameter once; \"x\" is declared twice"},
    {"TooFewValues", "param m length[2][2] = 1 2 3\n", "p.part:5: expected 4 values for \"m\", found 3"},
    {"TwoScalars", "param x number = 1 2\n", "p.part:5: expected 1 value for \"x\", found 2"},
    {"BadDimensions", "param m length[2] = 1 2\n",
     "p.part:5: expected array dimensions \"[<rows>][<columns>]\", each 1 or more, found \"[2]\""},
    {"ZeroRows", "param m length[0][3] = \n",
     "p.part:5: expected array dimensions \"[<rows>][<columns>]\", each 1 or more, found \"[0][3]\""},
    {"NotANumber", "param x length = 1m\n", "p.part:5: expected a length value for \"x\", found 1m"},
    {"IntegerFraction", "param n integer = 1.5\n", "p.part:5: expected an integer value for \"n\", found 1.5"},
    {"BooleanWord", "param f boolean = yes\n", "p.part:5: expected a boolean value for \"f\", found yes"},
    {"UnquotedText", "param s string = hello\n", "p.part:5: expected a text in double quotes for \"s\", found hello"},
    {"QuotedNumber", "param x number = \"1\"\n", "p.part:5: expected a number value for \"x\", found \"1\""},
    {"UnclosedText", "param s string = \"abc\n", "p.part:5: expected a closing '\"'"},
    {"BadTextEscape", "param s string = \"a\\tb\"\n", "p.part:5: expected \\\", \\\\ or \\n in a text, found \\t"},
    {"ScriptUnknownTarget", "script y = 1\n",
     "p.part:5: expected a numeric single-value parameter of the part as the script's target, found \"y\""},
    {"ScriptUnknownName", "param x number = 1\nscript x = y + 1\n",
     "p.part:6: expected a parameter of the part, A or B; \"y\" is none"},
    {"ScriptArrayAsNumber", "param x number = 1\nparam m number[1][1] = 0\nscript x = m\n",
     "p.part:7: expected a numeric single-value parameter; \"m\" is an array"},
    {"ScriptUnknownFunction", "param x number = 1\nscript x = cos(1)\n",
     "p.part:6: expected a function abs, sqrt, min, max, rows, cols, get, sum or count; \"cos\" is none"},
    {"ScriptArity", "param x number = 1\nscript x = min(1)\n", "p.part:6: min expected 2 arguments, found 1"},
    {"ScriptNotAnArray", "param x number = 1\nscript x = rows(x)\n",
     "p.part:6: rows expected a numeric array parameter as its first argument, found \"x\""},
    {"ScriptTrailing", "param x number = 1\nscript x = 1 2\n",
     "p.part:6: expected an operator or the end of the expression at \"2\""},
    {"ScriptUnclosed", "param x number = 1\nscript x = (1 + 2\n", "p.part:6: expected ')'"},
};

INSTANTIATE_TEST_SUITE_P(Texts, PartParseError,
                         ::testing::ValuesIn(kPartErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing key can be known only once the text has ended, so the error names the line after the
// last one. Three lines give 4, whether or not the last ends in a newline, and an empty text gives
// 1. When several keys are missing, the empty text shows that uniqueId is reported first.
TEST(PartFile, RequiredKeysAreNamedAtTheEnd)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"name = P\na = 1\nb = 1\n", "p.part:4: expected a \"uniqueId\" line before the end of the part"},
        {"uniqueId = {6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000 0000-0000-0000-000000000000}\na = 1\nb = 1",
         "p.part:4: expected a \"name\" line before the end of the part"},
        {"", "p.part:1: expected a \"uniqueId\" line before the end of the part"},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        // Names the failing case in the output, since all cases run inside one test.
        SCOPED_TRACE(c.text);
        PartDefinition part;
        std::string error;
        EXPECT_FALSE(host::ParsePartText(c.text, "p.part", &part, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PartFile, UniqueIdAndSizesAreChecked)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"uniqueId = {00000000-0000-0000-0000-000000000000}-{00000000 0000-0000-0000-000000000000}\n",
         "p.part:1: expected a unique id \"{<main guid>}-{<revision guid>}\" with a non-null main guid, found "
         "\"{00000000-0000-0000-0000-000000000000}-{00000000 0000-0000-0000-000000000000}\""},
        {"a = -1\n", "p.part:1: expected a size of zero or more for \"a\", found \"-1\""},
        {"b = inf\n", "p.part:1: expected a size of zero or more for \"b\", found \"inf\""},
        {"name = \n", "p.part:1: expected a name of 1 to 127 characters"},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PartDefinition part;
        std::string error;
        EXPECT_FALSE(host::ParsePartText(c.text, "p.part", &part, &error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    PartDefinition part;
    // With no text to point into, the message has the path alone and no line number.
    EXPECT_FALSE(host::ReadPartFile(IO::Location("/nonexistent/x.part"), &part, &error));
    EXPECT_EQ(error, "/nonexistent/x.part: cannot read the part file");
}

// ---- The parameter script ---------------------------------------------------------------------------

PartDefinition WallTile()
{
    // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. If reading fails, the test is marked as failed but its caller
    // goes on with whatever the part holds.
    PartDefinition part;
    std::string error;
    EXPECT_TRUE(host::ReadPartFile(testdata::DataLocation("library/WallTile.part"), &part, &error)) << error;
    return part;
}

// The outline of a unit square with a triangular hole: 5 + 4 rows.
void SetSquareWithHole(ParamList* params)
{
    Param* coords = params->Find("kt_coords");
    // dim1 has to change together with the numbers: 9 rows of 3 make the 27 values below. dim2
    // keeps the 3 that was read from the part file.
    coords->dim1 = 9;
    coords->numbers = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0, 0, 0.2, 0.2, 0, 0.4, 0.2, 0, 0.2, 0.4, -1, 0.2, 0.2};
}

TEST(ParamScript, DerivesFromTheOutline)
{
    const PartDefinition part = WallTile();
    // The script runs on a copy, as for a placed object with its own values, and the part's
    // declared defaults stay as they were.
    ParamList params = part.params;
    SetSquareWithHole(&params);
    std::vector<std::string> changed;
    std::string error;
    ASSERT_TRUE(part.script.Run(part.a, part.b, &params, &changed, &error)) << error;
    // The outline has two rows with status -1, one closing each ring, hence 2 rings. The 9 rows
    // less those 2 leave 4 + 3 = 7 points.
    EXPECT_EQ(params.Find("kt_rings")->number, 2.0);
    EXPECT_EQ(params.Find("kt_points")->number, 7.0);
    EXPECT_EQ(changed, (std::vector<std::string>{"kt_rings", "kt_points"}));

    // A second run finds nothing to change.
    ASSERT_TRUE(part.script.Run(part.a, part.b, &params, &changed, &error)) << error;
    // The vector still held two names from the first run, so this also shows that Run empties it
    // before it starts.
    EXPECT_TRUE(changed.empty());
}

TEST(ParamScript, EvaluatesOperatorsFunctionsAndTargetKinds)
{
    // In these initialisers the fifth value is the single number and the seventh the array's
    // numbers. The array m has the rows 1 2 and 3 4.
    ParamList declared({Param{"x", API_ParReal, 0, 0, 2.0, {}, {}, {}},
                        Param{"n", API_ParInteger, 0, 0, 0.0, {}, {}, {}},
                        Param{"f", API_ParBoolean, 0, 0, 0.0, {}, {}, {}},
                        Param{"m", API_ParLength, 2, 2, 0.0, {}, {1, 2, 3, 4}, {}},
                        Param{"r", API_ParReal, 0, 0, 0.0, {}, {}, {}}});
    struct Case {
        const char* target;
        const char* expression;
        double expected;
    };
    // Run gets A = 2 and B = 3, and x is 2. Unary minus binds tighter than division: 1 + 6 - (-4 /
    // 2) = 9. Rows and columns count from 1, so get(m, 2, 1) is 3 and sum(m, 2) is 2 + 4 = 6.
    // Column 1 holds 1 and 3, so count(m, 1, 3) finds one match. The target's type shapes the
    // result: an integer rounds halves away from zero, 2 / 0.8 = 2.5 to 3 and -2.5 to -3, and a
    // boolean turns any non-zero value, such as -0.1, into 1.
    const Case cases[] = {
        {"r", "1 + 2 * 3 - -4 / 2", 9.0},  {"r", "(1 + 2) * x", 6.0},       {"r", "A * B", 6.0},
        {"r", "sum(m, 2)", 6.0},           {"r", "get(m, 2, 1)", 3.0},      {"r", "cols(m) + rows(m)", 4.0},
        {"r", "max(min(x, 5), sqrt(16))", 4.0}, {"r", "abs(-x)", 2.0},      {"r", "count(m, 1, 3)", 1.0},
        {"n", "x / 0.8", 3.0},             {"n", "-2.5", -3.0},             {"f", "x - 2", 0.0},
        {"f", "-0.1", 1.0},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        host::ParamScript script;
        std::string error;
        // The declared list serves to check names and kinds when the statement is added; the
        // values come from the list handed to Run.
        ASSERT_TRUE(script.AddStatement(c.target, c.expression, declared, 1, &error)) << error;
        // A fresh copy for each case, so that one result cannot feed the next expression.
        ParamList params = declared;
        // A null list of changed names is accepted when the caller has no use for it.
        ASSERT_TRUE(script.Run(2.0, 3.0, &params, nullptr, &error)) << error;
        EXPECT_EQ(params.Find(c.target)->number, c.expected);
    }
}

TEST(ParamScript, RuntimeFailuresLeaveTheListAsItWas)
{
    ParamList declared({Param{"x", API_ParReal, 0, 0, 2.0, {}, {}, {}},
                        Param{"m", API_ParLength, 2, 2, 0.0, {}, {1, 2, 3, 4}, {}}});
    const struct {
        const char* expression;
        const char* error;
    } cases[] = {
        {"x / (x - 3)", "script line 7 (x): division by zero"},
        {"get(m, 3, 1)", "script line 7 (x): row 3.000000 is outside 1..2 of \"m\""},
        {"sum(m, 0)", "script line 7 (x): column 0.000000 is outside 1..2 of \"m\""},
        {"sqrt(-x)", "script line 7 (x): square root of a negative number"},
        {"1e308 * 10", "script line 7 (x): the result is not a finite number"},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        host::ParamScript script;
        std::string error;
        // This statement succeeds before the next one fails, which gives the run a change to take
        // back. The numbers 6 and 7 are the script lines, and the error must name the second.
        ASSERT_TRUE(script.AddStatement("x", "x + 1", declared, 6, &error)) << error;
        ASSERT_TRUE(script.AddStatement("x", c.expression, declared, 7, &error)) << error;
        ParamList params = declared;
        EXPECT_FALSE(script.Run(1.0, 1.0, &params, nullptr, &error));
        EXPECT_EQ(error, c.error);
        // x must be 2 again and not 3: a run takes effect as a whole or not at all.
        EXPECT_EQ(params, declared);
    }

    // An object's list that lacks a parameter the part declares.
    host::ParamScript script;
    std::string error;
    ASSERT_TRUE(script.AddStatement("x", "rows(m)", declared, 3, &error)) << error;
    // Holds x alone. The statement was accepted against the full declaration, so the lack of m can
    // come to light only when the script runs.
    ParamList partial({declared.Params()[0]});
    EXPECT_FALSE(script.Run(1.0, 1.0, &partial, nullptr, &error));
    EXPECT_EQ(error, "script line 3 (x): the object's parameter \"m\" is missing or not a numeric array");
}

}  // namespace
