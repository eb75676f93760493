// Scenario files run by ornavo-host against each loaded add-on file: every step runs and every
// expectation holds with both, and both give the same outcome element by element (elements, tiles
// with their parameters and links, links, messages, alerts, handles left). Only what names the
// interface (its number, the file, the host calls it took) may differ.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "endtoend/EndToEnd.hpp"

namespace {

namespace fs = std::filesystem;

// The scenario files: the suite of this folder, and the examples that use the add-on.
std::vector<std::string> ScenarioFiles()
{
    std::vector<std::string> files;
    const fs::path source(ORNAVO_SOURCE_DIR);
    for (const fs::path& folder : {source / "tests" / "endtoend" / "scenarios", source / "examples"}) {
        std::error_code failed;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ScenarioName(const ::testing::TestParamInfo<std::string>& info)
{
    const fs::path file(info.param);
    std::string name = file.parent_path().filename().string() + "_" + file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string Text(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// What ornavo-host made of the scenario with the add-on file of that interface.
struct Outcome {
    endtoend::CommandResult run;
    rapidjson::Document json;
};

void RunWith(const std::string& scenario, int version, Outcome* outcome)
{
    outcome->run = endtoend::RunCommand(std::string(ORNAVO_HOST_PROGRAM) + " --json --addon " +
                                        endtoend::Quoted(endtoend::AddOnFile(version)) + " " +
                                        endtoend::Quoted(scenario));
    outcome->json.Parse(outcome->run.output.c_str());
}

class ScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST(ScenarioSuiteTest, HasScenarios) { EXPECT_GE(ScenarioFiles().size(), 2u); }

TEST_P(ScenarioTest, RunsWithBothAddOnFilesAndGivesTheSameProject)
{
    std::map<int, Outcome> outcomes;
    for (const int version : endtoend::HostInterfaces()) {
        SCOPED_TRACE("interface " + std::to_string(version));
        Outcome& outcome = outcomes[version];
        RunWith(GetParam(), version, &outcome);
        ASSERT_FALSE(outcome.json.HasParseError()) << outcome.run.output;
        ASSERT_TRUE(outcome.json.IsObject()) << outcome.run.output;
        EXPECT_EQ(outcome.run.status, 0) << outcome.run.output;
        EXPECT_TRUE(outcome.json["passed"].GetBool()) << Text(outcome.json["expectations"]);
        EXPECT_EQ(outcome.json["interface"].GetInt(), version);
        EXPECT_EQ(Text(outcome.json["leakedHandles"]), "[]");
        EXPECT_EQ(Text(outcome.json["hostErrors"]), "[]");
    }
    const rapidjson::Document& a = outcomes[26].json;
    const rapidjson::Document& b = outcomes[28].json;
    // Arrays compared entry by entry, so that a difference names its element, tile or line.
    for (const char* key : {"steps", "elements", "tiles", "links", "reports", "alerts", "rubberLines", "zooms",
                            "addressesOpened", "expectations"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(a.HasMember(key) && b.HasMember(key));
        const rapidjson::Value& left = a[key];
        const rapidjson::Value& right = b[key];
        ASSERT_TRUE(left.IsArray() && right.IsArray());
        EXPECT_EQ(left.Size(), right.Size());
        for (rapidjson::SizeType i = 0; i < std::min(left.Size(), right.Size()); ++i)
            EXPECT_EQ(Text(left[i]), Text(right[i])) << key << "[" << i << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioTest, ::testing::ValuesIn(ScenarioFiles()), ScenarioName);

}  // namespace
