// The update check's parts that need no server: the readers of the reply's members, the version
// comparison, the whole reply against version 3.8.0, the write callback, the nesting bound, the web
// address test and the checker's set-up. The transfer itself is tested against a local HTTPS server
// (tests/update).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "GS/Types.hpp"
#include "operation/UpdateCheck.hpp"
#include "operation/UpdateReply.hpp"

namespace {

// A document parsed the way the checker parses, kept with its pool.
class ParsedJson {
public:
    // The document takes its memory from the pool and the pool from the heap allocator, with the
    // production chunk size. The length is passed to the parser, so the text need not end at its
    // first zero byte.
    explicit ParsedJson(const std::string& text) : pool_(JsonPoolChunkSize, &heap_), document_(&pool_, 1024, &heap_)
    {
        document_.Parse(text.c_str(), text.size());
    }
    bool Ok() const { return !document_.HasParseError(); }
    // The reference points into this object's document, so it is valid only as long as the
    // ParsedJson lives.
    const JsonValue& Root() const { return document_; }

private:
    // The order of these three members matters: they are constructed from top to bottom and
    // destroyed in reverse. The heap thus exists before the pool that is given its address, and
    // the document goes before the memory it uses.
    JsonHeapAllocator heap_;
    JsonPoolAllocator pool_;
    JsonDocument document_;
};

// ---- GetJsonInt --------------------------------------------------------------------------------------

struct IntCase {
    const char* name;
    std::string json;  // the value searched for member "n"
    bool found;
    UInt32 value;      // the out value afterwards (it starts as 77)
};

// 4294967295 is 2^32 - 1, the largest value accepted; one more is refused. The written form
// decides, not the value: 4.0 and 1e2 are whole numbers but are refused for their fraction and
// exponent. With two members of one name the first decides alone, so a text first and a number
// second gives no result.
const std::vector<IntCase> kIntCases = {
    {"Zero", R"({"n": 0})", true, 0},
    {"Small", R"({"n": 9})", true, 9},
    {"Largest", R"({"n": 4294967295})", true, 4294967295u},
    {"TooLarge", R"({"n": 4294967296})", false, 77},
    {"Negative", R"({"n": -4})", false, 77},
    {"Fractional", R"({"n": 4.5})", false, 77},
    {"WholeWithFraction", R"({"n": 4.0})", false, 77},
    {"Exponent", R"({"n": 1e2})", false, 77},
    {"Text", R"({"n": "3"})", false, 77},
    {"Boolean", R"({"n": true})", false, 77},
    {"Null", R"({"n": null})", false, 77},
    {"Missing", R"({"m": 3})", false, 77},
    {"NameCaseDiffers", R"({"N": 3})", false, 77},
    {"FirstOfTwoCounts", R"({"n": 5, "n": 6})", true, 5},
    {"FirstOfTwoIsText", R"({"n": "5", "n": 6})", false, 77},
    {"NotAnObject", R"([{"n": 3}])", false, 77},
    {"NumberRoot", R"(3)", false, 77},
};

class GetJsonIntCase : public ::testing::TestWithParam<IntCase> {};

TEST_P(GetJsonIntCase, ReadsOnlyUnsigned32BitWholeNumbers)
{
    const IntCase& c = GetParam();
    ParsedJson json(c.json);
    // A table text that does not parse stops the case here, so it cannot pass for a "not found"
    // answer.
    ASSERT_TRUE(json.Ok()) << c.json;
    // 77 is a marker: rows with found false expect it afterwards, which shows that a failed read
    // leaves the out value alone.
    UInt32 out = 77;
    EXPECT_EQ(GetJsonInt(json.Root(), "n", &out), c.found);
    EXPECT_EQ(out, c.value);
}

INSTANTIATE_TEST_SUITE_P(Members, GetJsonIntCase, ::testing::ValuesIn(kIntCases),
                         [](const ::testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

// A default-constructed value is null, not an object. The reader must answer as for a missing
// member and must not try a member search on it.
TEST(GetJsonInt, NullValueHasNoMembers)
{
    const JsonValue none;
    UInt32 out = 5;
    EXPECT_FALSE(GetJsonInt(none, "major", &out));
    EXPECT_EQ(out, 5u);
}

// ---- GetJsonString -----------------------------------------------------------------------------------

struct StringCase {
    const char* name;
    std::string json;
    bool found;
    std::string value;  // the out value afterwards (it starts as "old")
};

const std::vector<StringCase> kStringCases = {
    {"Plain", R"({"s": "https://a.example/x"})", true, "https://a.example/x"},
    {"Empty", R"({"s": ""})", true, ""},
    {"Escapes", R"({"s": "a\"b\\c\u00e9"})", true, "a\"b\\c\xc3\xa9"},
    {"UpToZeroCharacter", R"({"s": "ab\u0000cd"})", true, "ab"},
    {"ZeroCharacterFirst", R"({"s": "\u0000cd"})", true, ""},
    {"Number", R"({"s": 5})", false, "old"},
    {"Object", R"({"s": {}})", false, "old"},
    {"Missing", R"({"t": "x"})", false, "old"},
    {"FirstOfTwoCounts", R"({"s": "one", "s": "two"})", true, "one"},
    {"NotAnObject", R"(["s"])", false, "old"},
};

class GetJsonStringCase : public ::testing::TestWithParam<StringCase> {};

TEST_P(GetJsonStringCase, ReadsStringsUpToTheirFirstZeroCharacter)
{
    const StringCase& c = GetParam();
    ParsedJson json(c.json);
    ASSERT_TRUE(json.Ok()) << c.json;
    std::string out = "old";
    EXPECT_EQ(GetJsonString(json.Root(), "s", &out), c.found);
    EXPECT_EQ(out, c.value);
}

INSTANTIATE_TEST_SUITE_P(Members, GetJsonStringCase, ::testing::ValuesIn(kStringCases),
                         [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

// ---- Version comparison ------------------------------------------------------------------------------

struct VersionCase {
    UInt32 major, minor, patch;
    bool newer;  // than 3.8.0
};

TEST(IsNewerVersion, ComparesMajorThenMinorThenPatch)
{
    // The rows with 4294967295 check that a lower field never outweighs a higher one:
    // 2.4294967295.4294967295 is still older than 3.8.0. A comparison that packed the three
    // numbers into one with too little room would fail here.
    const std::vector<VersionCase> cases = {
        {3, 8, 1, true},       {3, 9, 0, true},           {4, 0, 0, true},
        {3, 8, 0, false},      {3, 7, 9, false},          {2, 99, 99, false},
        {0, 0, 0, false},      {2, 4294967295u, 4294967295u, false},
        {3, 7, 4294967295u, false}, {4294967295u, 0, 0, true}, {3, 8, 4294967295u, true},
    };
    ASSERT_FALSE(cases.empty());
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.patch));
        // The offered version comes first and the own version last; swapping them would turn the
        // answers round.
        EXPECT_EQ(IsNewerVersion(c.major, c.minor, c.patch, 3, 8, 0), c.newer);
    }
    // Equal versions are not newer, at the upper limit as well, where adding 1 to a field would
    // wrap to 0.
    EXPECT_FALSE(IsNewerVersion(4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u));
}

// ---- A whole reply -----------------------------------------------------------------------------------

// Arrays nested depth deep around inner.
std::string Nested(std::size_t depth, const std::string& inner = "")
{
    // Nested(2, "1") gives [[1]], and depth 0 gives inner alone.
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Objects nested depth deep, each the member "a" of the one around it.
std::string NestedObjects(std::size_t depth)
{
    std::string text;
    // Starts at 1 because the innermost "{}" is itself one level: depth 3 gives two openers, "{}"
    // and two closers. depth must be at least 1, since depth - 1 is unsigned and would wrap for 0.
    for (std::size_t i = 1; i < depth; ++i)
        text += "{\"a\":";
    return text + "{}" + std::string(depth - 1, '}');
}

struct ReplyCase {
    const char* name;
    std::string reply;
    bool updateAvailable;
    // Empty both when the reply names no location and when the reply is refused as a whole.
    std::string location;
};

// Offers version 3.9.2 with a location; the table also uses it as the valid part of replies that
// are spoiled by what surrounds it.
const char* const kVersion391 =
    R"({"version": {"major": 3, "minor": 9, "patch": 2}, "update_location": "https://dl.example/o", "changelog": ["a"]})";

// A missing or unreadable number weighs like 0: {"major": 4} is newer, while 3.8 without a patch
// is not. The location is passed on even when the version is not newer, as in Same380. Anything
// but one object with white space around it is refused whole, location included. The root object
// counts as a level: with 63 arrays inside it makes 64 and is read, with 64 it makes 65 and is
// refused.
const std::vector<ReplyCase> kReplyCases = {
    {"Newer391", kVersion391, true, "https://dl.example/o"},
    {"Newer381", R"({"version": {"major": 3, "minor": 8, "patch": 1}})", true, ""},
    {"Newer390", R"({"version": {"major": 3, "minor": 9, "patch": 0}})", true, ""},
    {"Newer400", R"({"version": {"major": 4, "minor": 0, "patch": 0}})", true, ""},
    {"Same380", R"({"version": {"major": 3, "minor": 8, "patch": 0}, "update_location": "https://x.example"})", false,
     "https://x.example"},
    {"Older379", R"({"version": {"major": 3, "minor": 7, "patch": 9}})", false, ""},
    {"Older29999", R"({"version": {"major": 2, "minor": 99, "patch": 99}})", false, ""},
    {"MissingPatch", R"({"version": {"major": 3, "minor": 8}})", false, ""},
    {"NegativeMajor", R"({"version": {"major": -4, "minor": 9, "patch": 0}})", false, ""},
    {"FractionalMajor", R"({"version": {"major": 4.5, "minor": 9, "patch": 0}})", false, ""},
    {"TextMajor", R"({"version": {"major": "4", "minor": 0, "patch": 0}})", false, ""},
    {"VersionNotAnObject", R"({"version": [4, 0, 0]})", false, ""},
    {"NoVersion", R"({"update_location": "https://x.example"})", false, "https://x.example"},
    {"VersionOutsideItsObject", R"({"major": 4, "minor": 0, "patch": 0})", false, ""},
    {"FirstVersionCounts", R"({"version": {"major": 3}, "version": {"major": 4}})", false, ""},
    {"LocationNotAString", R"({"version": {"major": 4}, "update_location": 7})", true, ""},
    {"WhiteSpaceAround", std::string(" \r\n\t") + kVersion391 + "\n\n ", true, "https://dl.example/o"},
    {"TwoObjects", std::string(kVersion391) + kVersion391, false, ""},
    {"ObjectThenText", std::string(kVersion391) + " thanks", false, ""},
    {"ObjectThenZeroByte", std::string(kVersion391) + std::string(1, '\0') + "junk", false, ""},
    {"ArrayRoot", std::string("[") + kVersion391 + "]", false, ""},
    {"StringRoot", R"("3.9.2")", false, ""},
    {"NumberRoot", "4", false, ""},
    {"Empty", "", false, ""},
    {"Truncated", R"({"version": {"major": 4)", false, ""},
    {"NotJson", "<html>Service unavailable</html>", false, ""},
    {"NestedWithinBound", R"({"version": {"major": 4}, "x": )" + Nested(63) + "}", true, ""},
    {"NestedBeyondBound", R"({"version": {"major": 4}, "x": )" + Nested(64) + "}", false, ""},
    {"NestedVeryDeep", Nested(100000), false, ""},
    {"NestedMillionDeepInAnObject", R"({"version": {"major": 4}, "x": )" + Nested(1000000) + "}", false, ""},
};

class ReadUpdateReplyCase : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReadUpdateReplyCase, ComparesTheReplysVersionWithOurs)
{
    const ReplyCase& c = GetParam();
    const UpdateCheckResult result = ReadUpdateReply(c.reply, 3, 8, 0);
    EXPECT_EQ(result.updateAvailable, c.updateAvailable);
    EXPECT_EQ(result.updateLocation, c.location);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReadUpdateReplyCase, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// Guards against state carried from one call to the next, such as a pool or buffer that is not
// started afresh.
TEST(ReadUpdateReply, SameReplyGivesTheSameAnswerAgain)
{
    const UpdateCheckResult first = ReadUpdateReply(kVersion391, 3, 8, 0);
    const UpdateCheckResult second = ReadUpdateReply(kVersion391, 3, 8, 0);
    EXPECT_TRUE(first.updateAvailable);
    EXPECT_EQ(first.updateAvailable, second.updateAvailable);
    EXPECT_EQ(first.updateLocation, second.updateLocation);
}

TEST(ReadUpdateReply, LargeReplySpansSeveralPoolChunks)
{
    std::string reply = R"({"version": {"major": 3, "minor": 8, "patch": 7}, "changelog": [)";
    // Each entry adds 11 bytes, 8 letters, two quotes and a comma, the first one 10, so the list
    // alone is 219,999 bytes long.
    for (int i = 0; i < 20000; ++i)
        reply += (i != 0 ? ",\"" : "\"") + std::string(8, 'c') + "\"";
    reply += "]}";
    // Keeps the test meaningful when the chunk size changes: a reply that fits into two chunks
    // fails here and does not pass unnoticed.
    ASSERT_GT(reply.size(), 2 * JsonPoolChunkSize);
    EXPECT_TRUE(ReadUpdateReply(reply, 3, 8, 0).updateAvailable);
}

// ---- Nesting bound -----------------------------------------------------------------------------------

struct NestingCase {
    const char* name;
    std::string text;
    bool within;  // 64 levels
};

const std::vector<NestingCase> kNestingCases = {
    {"Flat", R"({"a": 1})", true},
    {"Arrays64", Nested(64), true},
    {"Arrays65", Nested(65), false},
    {"Objects64", NestedObjects(64), true},
    {"Objects65", NestedObjects(65), false},
    {"Mixed65", "{\"a\":" + Nested(64) + "}", false},
    {"Mixed64", "{\"a\":" + Nested(63) + "}", true},
    {"SiblingsDoNotAdd", "[" + Nested(63) + "," + Nested(63) + "]", true},
    {"BracketsInsideAString", "[\"" + std::string(100, '[') + "\"]", true},
    {"EscapedQuoteKeepsTheString", "[\"\\\"" + std::string(100, '{') + "\"]", true},
    {"EscapedBackslashEndsTheString", "[\"\\\\\"" + Nested(64) + "]", false},
    {"StringClosedThenDeep", "[\"x\"," + Nested(64) + "]", false},
    {"UnbalancedClosersFirst", std::string(10, ']') + Nested(64), true},
    {"UnclosedDeep", std::string(65, '{'), false},
    {"Empty", "", true},
};

class NestingBoundCase : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingBoundCase, CountsBracketsOutsideStrings)
{
    const NestingCase& c = GetParam();
    // The rows are written for a bound of 64; changing MaxReplyNesting means changing their depths
    // too.
    EXPECT_EQ(IsNestingWithin(c.text, MaxReplyNesting), c.within);
}

INSTANTIATE_TEST_SUITE_P(Texts, NestingBoundCase, ::testing::ValuesIn(kNestingCases),
                         [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

TEST(NestingBound, EveryNestingTheParserTakesWithinTheBoundIsStillRead)
{
    // 64 levels: the root object and a 63-deep array in it, whose innermost string holds closers.
    const std::string reply = R"({"changelog": )" + Nested(63, "\"]]}}\"") + R"(, "version": {"major": 9}})";
    // The closers inside the innermost string must not lower the counted depth, and the real depth
    // of 64 must still pass.
    ASSERT_TRUE(IsNestingWithin(reply, MaxReplyNesting));
    ParsedJson json(reply);
    ASSERT_TRUE(json.Ok());
    // The version stands behind the deep array, so it is found only if the parser got through the
    // whole array.
    EXPECT_TRUE(ReadUpdateReply(reply, 3, 8, 0).updateAvailable);
}

// ---- Write callback ----------------------------------------------------------------------------------

TEST(AppendResponseChunk, AppendsSizeTimesCountBytesAndReturnsTheirNumber)
{
    std::string target = "ab";
    // The zero byte in the middle shows that the chunk is treated as counted bytes and not as a C
    // string.
    char chunk[] = {'c', '\0', 'd', 'e', 'f', 'g'};
    EXPECT_EQ(AppendResponseChunk(chunk, 2, 3, &target), 6u);
    // The length 8 is given because a string built from the literal alone would end at the zero
    // byte: 2 bytes were there and 2 * 3 = 6 were added.
    EXPECT_EQ(target, std::string("abc\0defg", 8));
    // A zero in either factor means no bytes: the target stays as it is and 0 is returned.
    EXPECT_EQ(AppendResponseChunk(chunk, 1, 0, &target), 0u);
    EXPECT_EQ(AppendResponseChunk(chunk, 0, 4, &target), 0u);
    EXPECT_EQ(target.size(), 8u);
}

// ---- Endpoint and locations --------------------------------------------------------------------------

TEST(UpdateEndpointUrl, HttpsHostPathAndQuery)
{
    // Only the host is variable; scheme, path and query are fixed and compared to the last
    // character.
    EXPECT_EQ(UpdateEndpointUrl("updates.example"), "https://updates.example/kavrin_update/kavrin_update.php?id=ornavo");
}

TEST(IsWebAddress, OnlyHttpAndHttpsInAnyCase)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://dl.example/o", true}, {"http://dl.example/o", true},  {"HTTPS://DL.EXAMPLE/O", true},
        {"HtTp://x", true},             {"https://", true},             {"ftp://dl.example/o", false},
        {"/home/user/update.zip", false}, {"C:\\update.exe", false},    {"", false},
        {"https:/x", false},            {"https//x", false},            {"httpss://x", false},
        {" https://x", false},          {"file:///etc/passwd", false},  {"http", false},
        {"javascript:alert(1)", false}, {"mailto:a@example", false},
    };
    ASSERT_FALSE(cases.empty());
    for (const auto& [location, web] : cases) {
        SCOPED_TRACE(location);
        EXPECT_EQ(IsWebAddress(location), web);
    }
}

// ---- The checker -------------------------------------------------------------------------------------

TEST(UpdateChecker, StartsDisabledAndChecksNothing)
{
    UpdateChecker checker;
    EXPECT_FALSE(checker.enabled);
    EXPECT_TRUE(checker.url.empty());
    // Set by hand as a marker, since a new checker has no response that could show whether Check
    // touched it.
    checker.response = "left from before";
    const UpdateCheckResult result = checker.Check();
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_TRUE(result.updateLocation.empty());
    EXPECT_EQ(checker.response, "left from before");  // no transfer was made
}

TEST(UpdateChecker, SetupAgainReplacesTheValues)
{
    UpdateChecker checker;
    // Differs from the second set-up in every value, so anything left over from the first call
    // would show below.
    checker.Setup("https://a.example/x", 1, 2, 3);
    checker.Setup("https://b.example/y", 3, 8, 0);
    // Setup is what switches the checker on; as the test before shows, a new one is disabled.
    EXPECT_TRUE(checker.enabled);
    EXPECT_EQ(checker.url, "https://b.example/y");
    EXPECT_EQ(checker.major, 3u);
    EXPECT_EQ(checker.minor, 8u);
    EXPECT_EQ(checker.patch, 0u);
}

TEST(GetUpdateChecker, OneCheckerKeepsItsValues)
{
    UpdateChecker& first = GetUpdateChecker();
    // This checker is shared by the whole process and keeps these values after the test. The other
    // tests therefore make an UpdateChecker of their own.
    first.Setup("https://c.example/z", 3, 8, 0);
    EXPECT_EQ(&GetUpdateChecker(), &first);
    EXPECT_EQ(GetUpdateChecker().url, "https://c.example/z");
}

// ValuesIn yields no cases for an empty table, so the suites above would check nothing; here a
// table without rows is a failure in its own right.
TEST(UpdateCheckTables, AreNotEmpty)
{
    EXPECT_FALSE(kIntCases.empty());
    EXPECT_FALSE(kStringCases.empty());
    EXPECT_FALSE(kReplyCases.empty());
    EXPECT_FALSE(kNestingCases.empty());
}

}  // namespace
