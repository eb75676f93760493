// The program ornavo-host run as a process: the example scenario passes and prints text, JSON and an
// SVG file; a failing expectation, a bad scenario file, a bad command line and an add-on that cannot
// be used give their exit status and a message that names what was wrong.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <rapidjson/document.h>

namespace {

#ifdef ORNAVO_HOST_PROGRAM

// Drives the host program through a shell and judges it only by what it leaves behind: exit
// status, standard output and standard error. RunProgram turns an argument string into an Outcome,
// and Temp names the scratch files that carry scenarios, drawings and the captured error text. The
// tests expect status 0 for a pass or for help, 1 for a failed expectation and 2 for input that is
// refused. When the program's path is not defined at build time, one skipped test takes the place
// of the others.
struct Outcome {
    // Stays -1 when the program cannot be started or does not exit normally. No test expects -1,
    // so such a run fails its status check.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing drawing shows up as a failed
// content check.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Temp(const std::string& name) { return ::testing::TempDir() + "/ornavo_program_" + name; }

// Runs the program with the arguments (each quoted by the caller where needed).
Outcome RunProgram(const std::string& arguments)
{
    const std::string errFile = Temp("stderr.txt");
    // popen hands back a single stream, so standard error goes to a file of its own. Only the
    // program path and that file are quoted here.
    const std::string command = std::string("'") + ORNAVO_HOST_PROGRAM + "' " + arguments + " 2>'" + errFile + "'";
    Outcome o;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return o;
    char buffer[4096];
    std::size_t n = 0;
    // Reads to the end before pclose, so the program cannot block on a full pipe. Appending by
    // length keeps zero bytes.
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        o.out.append(buffer, n);
    // pclose waits for the process, so the error file is complete when it is read below. It
    // returns a wait status that must be unpacked to get the exit code.
    const int raw = pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.err = ReadFile(errFile);
    std::remove(errFile.c_str());
    return o;
}

std::string WriteScenario(const std::string& name, const std::string& text)
{
    const std::string path = Temp(name);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // program opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string kExample = std::string(ORNAVO_SOURCE_DIR) + "/examples/minimal.json";

TEST(HostProgram, RunsTheExampleAndPrintsText)
{
    const Outcome o = RunProgram("'" + kExample + "'");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("no add-on"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("T linked from A (flag 2)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("result: passed"), std::string::npos) << o.out;
}

TEST(HostProgram, PrintsJsonAndDrawsSvg)
{
    const std::string svg = Temp("drawing.svg");
    // Removes a drawing left by an earlier run, so the one read below can only come from this run.
    std::remove(svg.c_str());
    const Outcome o = RunProgram("--json --svg '" + svg + "' '" + kExample + "'");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    rapidjson::Document doc;
    doc.Parse(o.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << o.out;
    EXPECT_TRUE(doc["passed"].GetBool());
    EXPECT_EQ(doc["tiles"].Size(), 1u);
    EXPECT_EQ(doc["expectations"].Size(), 5u);
    const std::string drawing = ReadFile(svg);
    std::remove(svg.c_str());
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // drawing begins with the XML declaration.
    EXPECT_EQ(drawing.rfind("<?xml", 0), 0u);
    EXPECT_NE(drawing.find("wall A, link flag 2"), std::string::npos);
    EXPECT_NE(drawing.find("clip-rule=\"evenodd\""), std::string::npos);
}

TEST(HostProgram, AFailingExpectationExitsWithOne)
{
    const std::string path = WriteScenario("failing.json", R"({"steps": [
        {"step": "add", "element": {"id": "A", "type": "wall", "begin": [0, 0], "end": [3, 0]}},
        {"step": "expect", "elements": 2}]})");
    const Outcome o = RunProgram("'" + path + "'");
    std::remove(path.c_str());
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(o.out.find("FAILED " + path + ":3:9: step 2 (steps[1]): expected 2 elements, found 1"), std::string::npos)
        << o.out;
}

TEST(HostProgram, ABadScenarioRunsNothingAndNamesThePlace)
{
    const std::string path = WriteScenario("bad.json", "{\"steps\": [\n  {\"step\": \"undo\", \"tmes\": 2}]}");
    const Outcome o = RunProgram("'" + path + "'");
    std::remove(path.c_str());
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(path + ":2:20: step 1 (steps[0].tmes): unknown field \"tmes\" in a step; expected one of: step, times"),
              std::string::npos)
        << o.err;
}

TEST(HostProgram, ABadCommandLineShowsTheUsage)
{
    const Outcome none = RunProgram("");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no scenario file given"), std::string::npos);
    EXPECT_NE(none.err.find("usage: ornavo-host"), std::string::npos);
    const Outcome unknown = RunProgram("--frobnicate x.json");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown option --frobnicate"), std::string::npos);
    // Zero is not accepted as N and gets the same message as a malformed value.
    const Outcome fail = RunProgram("--fail-call 0 x.json");
    EXPECT_EQ(fail.status, 2);
    EXPECT_NE(fail.err.find("--fail-call: expected N or N:ERROR"), std::string::npos);
    const Outcome help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--addon FILE"), std::string::npos);
}

TEST(HostProgram, AnAddOnThatCannotBeUsedIsRefusedByName)
{
    const Outcome missing = RunProgram("--addon /nonexistent/addon.so '" + kExample + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("/nonexistent/addon.so"), std::string::npos) << missing.err;
#ifdef ORNAVO_FIXTURE_UNKNOWN_VERSION
    const Outcome version = RunProgram(std::string("--addon '") + ORNAVO_FIXTURE_UNKNOWN_VERSION + "' '" + kExample + "'");
    EXPECT_EQ(version.status, 2);
    EXPECT_NE(version.err.find(ORNAVO_FIXTURE_UNKNOWN_VERSION), std::string::npos) << version.err;
#endif
#ifdef ORNAVO_FIXTURE_GOOD26
    // The scenario asks for interface 28, the add-on is for 26.
    const std::string path = WriteScenario("for28.json", R"({"interface": 28, "steps": []})");
    // With an empty step list, the version check has to refuse the run without any step calling
    // the add-on.
    const Outcome mismatch = RunProgram(std::string("--addon '") + ORNAVO_FIXTURE_GOOD26 + "' '" + path + "'");
    std::remove(path.c_str());
    EXPECT_EQ(mismatch.status, 2);
    EXPECT_NE(mismatch.err.find("the scenario is for host interface 28"), std::string::npos) << mismatch.err;
#endif
}

#else

// Skipped rather than passed, so the test report shows that the process runs were not covered.
TEST(HostProgram, NeedsTheProgram) { GTEST_SKIP() << "ornavo-host is not built, so it cannot be run as a process"; }

#endif

}  // namespace
