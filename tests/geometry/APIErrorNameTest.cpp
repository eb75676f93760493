// Host error names: every listed code by its exact text, and "???" for everything else.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "geometry/APIErrorName.hpp"

namespace {

// A run stores only its first code; the name at position i belongs to first + i. Position
// therefore carries meaning: inserting or dropping a name shifts every later code of that run, and
// a jump in the numbering needs a new run. For example, the sixth name of the run at 0x810600C9
// has i = 5 and so stands for 0x810600CE, the selection error with the longer text.
struct CodeRun {
    UInt32 first;
    std::vector<std::string> names;
};

// The host's numbering: consecutive codes take consecutive names within a run.
const std::vector<CodeRun> kRuns = {
    {0x81060001, {"APIERR_GENERAL", "APIERR_MEMFULL", "APIERR_CANCEL"}},
    {0x81060065, {"APIERR_BADID", "APIERR_BADINDEX", "APIERR_BADNAME", "APIERR_BADPARS", "APIERR_BADPOLY",
                  "APIERR_BADDATABASE", "APIERR_BADWINDOW", "APIERR_BADKEYCODE", "APIERR_BADPLATFORMSIGN",
                  "APIERR_BADPLANE", "APIERR_BADUSERID", "APIERR_BADVALUE", "APIERR_BADELEMENTTYPE",
                  "APIERR_IRREGULARPOLY"}},
    {0x810600C9, {"APIERR_NO3D", "APIERR_NOMORE", "APIERR_NOPLAN", "APIERR_NOLIB", "APIERR_NOLIBSECT",
                  "APIERR_NOSEL - The selection was empty!", "APIERR_NOTEDITABLE", "APIERR_NOTSUBTYPEOF",
                  "APIERR_NOTEQUALMAIN", "APIERR_NOTEQUALREVISION", "APIERR_NOTEAMWORKPROJECT"}},
    {0x810600DC, {"APIERR_NOUSERDATA", "APIERR_MOREUSER", "APIERR_LINKEXIST", "APIERR_LINKNOTEXIST",
                  "APIERR_WINDEXIST", "APIERR_WINDNOTEXIST", "APIERR_UNDOEMPTY", "APIERR_REFERENCEEXIST",
                  "APIERR_NAMEALREADYUSED"}},
    {0x8106012D, {"APIERR_ATTREXIST", "APIERR_DELETED", "APIERR_LOCKEDLAY", "APIERR_HIDDENLAY",
                  "APIERR_INVALFLOOR", "APIERR_NOTMINE", "APIERR_NOACCESSRIGHT", "APIERR_BADPROPERTY",
                  "APIERR_BADCLASSIFICATION"}},
    {0x81060191, {"APIERR_MODULNOTINSTALLED", "APIERR_MODULCMDMINE", "APIERR_MODULCMDNOTSUPPORTED",
                  "APIERR_MODULCMDVERSNOTSUPPORTED", "APIERR_NOMODULEDATA"}},
    {0x810601F5, {"APIERR_PAROVERLAP", "APIERR_PARMISSING", "APIERR_PAROVERFLOW", "APIERR_PARIMPLICIT"}},
    {0x810601FE, {"APIERR_RUNOVERLAP", "APIERR_RUNMISSING", "APIERR_RUNOVERFLOW", "APIERR_RUNIMPLICIT",
                  "APIERR_RUNPROTECTED"}},
    {0x81060208, {"APIERR_EOLOVERLAP"}},
    {0x81060212, {"APIERR_TABOVERLAP"}},
    {0x81060385, {"APIERR_NOTINIT", "APIERR_NESTING", "APIERR_NOTSUPPORTED", "APIERR_REFUSEDCMD",
                  "APIERR_REFUSEDPAR", "APIERR_READONLY", "APIERR_SERVICEFAILED", "APIERR_COMMANDFAILED",
                  "APIERR_NEEDSUNDOSCOPE"}},
    {0x810603E9, {"APIERR_MISSINGCODE", "APIERR_MISSINGDEF"}},
};

// The table and the loops count in UInt32, so first + i and the sweep bounds stay unsigned; the
// conversion to the host's error type happens only here.
GSErrCode Code(UInt32 value) { return static_cast<GSErrCode>(value); }

}  // namespace

TEST(GetAPIErrorName, EveryListedCodeGivesItsName)
{
    std::size_t count = 0;
    for (const CodeRun& run : kRuns) {
        for (std::size_t i = 0; i < run.names.size(); ++i) {
            // All entries share one expectation, so the trace is what tells a failing entry apart.
            SCOPED_TRACE(run.names[i]);
            EXPECT_STREQ(GetAPIErrorName(Code(run.first + static_cast<UInt32>(i))), run.names[i].c_str());
            ++count;
        }
    }
    // The run lengths add up as 3 + 14 + 11 + 9 + 9 + 5 + 4 + 5 + 1 + 1 + 9 + 2 = 73. A name lost
    // from the table would otherwise just go untested; adding a code means raising this number and
    // the one in the sweep below.
    EXPECT_EQ(count, 73u);
}

TEST(GetAPIErrorName, NamedConstantsMatchTheirNames)
{
    EXPECT_STREQ(GetAPIErrorName(APIERR_DELETED), "APIERR_DELETED");
    EXPECT_STREQ(GetAPIErrorName(APIERR_NOTSUPPORTED), "APIERR_NOTSUPPORTED");
    // Ties the constant to the table's numbering: the run starting at 0x81060385 has this name
    // third, at + 2.
    EXPECT_EQ(APIERR_NOTSUPPORTED, Code(0x81060387));
    EXPECT_STREQ(GetAPIErrorName(APIERR_NOTINIT), "APIERR_NOTINIT");
    EXPECT_STREQ(GetAPIErrorName(APIERR_NOSEL), "APIERR_NOSEL - The selection was empty!");
}

TEST(GetAPIErrorName, EveryUnlistedCodeInAndAroundTheRunsGivesQuestionMarks)
{
    std::set<UInt32> listed;
    for (const CodeRun& run : kRuns)
        for (std::size_t i = 0; i < run.names.size(); ++i)
            listed.insert(run.first + static_cast<UInt32>(i));
    // A set drops duplicates, so reaching 73 here as well shows that no two runs overlap.
    ASSERT_EQ(listed.size(), 73u);
    std::size_t gaps = 0;
    // The sweep starts one below the first run and ends beyond the last listed code, 0x810603EA.
    // That is 1025 values, of which 952 are unlisted.
    for (UInt32 v = 0x81060000; v <= 0x81060400; ++v) {
        if (listed.count(v) != 0)
            continue;
        // ASSERT ends the test at the first wrong code instead of reporting hundreds of them; the
        // code is printed in hex to match the table.
        ASSERT_STREQ(GetAPIErrorName(Code(v)), "???") << std::hex << v;
        ++gaps;
    }
    EXPECT_GT(gaps, 0u);
    // Zero lies outside the swept range, so it needs its own check.
    EXPECT_STREQ(GetAPIErrorName(0), "???");
    EXPECT_STREQ(GetAPIErrorName(Code(0x81060004)), "???");  // one above APIERR_CANCEL
    EXPECT_STREQ(GetAPIErrorName(Code(0x81060203)), "???");  // one above APIERR_RUNPROTECTED
    EXPECT_STREQ(GetAPIErrorName(Code(0x810603EB)), "???");  // one above APIERR_MISSINGDEF
}
