// ornavo-host: the simulated host as a program. Reads a scenario, sets up its project, loads an
// add-on file when one is given, runs the scenario's steps as the user would, and prints what became
// of the project (as text, or as JSON with --json); --svg draws it.
//
// Exit status: 0 when every step ran and every expectation held; 1 when a step could not be done or
// an expectation failed; 2 when the command line, the scenario file, its project or the add-on could
// not be used (nothing was run).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "core/Host.hpp"
#include "loader/AddOnLoader.hpp"
#include "loader/HostLoading.hpp"
#include "scenario/ErrorCodeNames.hpp"
#include "scenario/RunReport.hpp"
#include "scenario/ScenarioReader.hpp"
#include "scenario/ScenarioRunner.hpp"
#include "svg/ProjectSvg.hpp"

namespace {

constexpr const char* kUsage =
    "usage: ornavo-host [--addon FILE] [--json] [--svg OUT.svg] [--fail-call N[:ERROR]] SCENARIO.json\n"
    "  --addon FILE        load the add-on file (its interface version decides the host's)\n"
    "  --json              print the outcome as JSON instead of text\n"
    "  --svg OUT.svg       draw the project after the run: plans and an elevation of every tiled face\n"
    "  --fail-call N:ERR   the N-th host call of the session (counted over all operations, from the\n"
    "                      add-on's start) fails with ERR (an APIERR_ name or a number; default\n"
    "                      APIERR_GENERAL); the output's call counts say how many calls there are\n";

struct Options {
    std::string addOn;
    bool json = false;
    std::string svg;
    std::optional<std::pair<UInt64, GSErrCode>> failCall;
    std::string scenario;
};

bool ParseFailCall(const std::string& text, std::pair<UInt64, GSErrCode>* out)
{
    const std::size_t colon = text.find(':');
    const std::string n = text.substr(0, colon);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 18)
        return false;
    out->first = std::stoull(n);
    if (out->first == 0)
        return false;
    out->second = APIERR_GENERAL;
    if (colon != std::string::npos) {
        const std::string code = text.substr(colon + 1);
        if (const auto named = host::scenario::ErrorCodeOfName(code)) {
            out->second = *named;
        } else {
            char* end = nullptr;
            const long long v = std::strtoll(code.c_str(), &end, 0);
            if (code.empty() || *end != '\0' || v == 0)
                return false;
            out->second = static_cast<GSErrCode>(v);
        }
        if (out->second == 0)
            return false;
    }
    return true;
}

// false with a message when the command line is not usable.
bool ParseArguments(int argc, char** argv, Options* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                *error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            *error = "";
            return false;
        } else if (a == "--json") {
            options->json = true;
        } else if (a == "--addon") {
            const char* v = value("--addon");
            if (!v)
                return false;
            options->addOn = v;
        } else if (a == "--svg") {
            const char* v = value("--svg");
            if (!v)
                return false;
            options->svg = v;
        } else if (a == "--fail-call") {
            const char* v = value("--fail-call");
            if (!v)
                return false;
            std::pair<UInt64, GSErrCode> f;
            if (!ParseFailCall(v, &f)) {
                *error = std::string("--fail-call: expected N or N:ERROR with N >= 1, found \"") + v + "\"";
                return false;
            }
            options->failCall = f;
        } else if (!a.empty() && a[0] == '-') {
            *error = "unknown option " + a;
            return false;
        } else if (options->scenario.empty()) {
            options->scenario = a;
        } else {
            *error = "one scenario file only (found " + options->scenario + " and " + a + ")";
            return false;
        }
    }
    if (options->scenario.empty()) {
        *error = "no scenario file given";
        return false;
    }
    return true;
}

int Run(const Options& options)
{
    using namespace host;
    const scenario::ScenarioLoad load = scenario::LoadScenarioFile(options.scenario);
    if (!load.Ok()) {
        std::cerr << "ornavo-host: " << load.error.Format() << "\n";
        return 2;
    }
    const scenario::Scenario& s = *load.scenario;

    // The add-on's interface version decides the host's; a scenario that names another is refused.
    int hostInterface = s.hostInterface.value_or(28);
    if (!options.addOn.empty()) {
        std::string error;
        std::unique_ptr<LoadedAddOn> probe = LoadedAddOn::Open(options.addOn, &error);
        if (!probe) {
            std::cerr << "ornavo-host: " << error << "\n";
            return 2;
        }
        hostInterface = probe->HostInterface();
        probe.reset();
        if (s.hostInterface && *s.hostInterface != hostInterface) {
            std::cerr << "ornavo-host: " << s.file << ": the scenario is for host interface " << *s.hostInterface
                      << ", the add-on " << options.addOn << " for " << hostInterface << "\n";
            return 2;
        }
    }

    Host session(hostInterface);
    CurrentHostScope current(session);
    if (options.failCall)
        session.GetFaults().FailAtAnyCall(options.failCall->first, options.failCall->second);
    scenario::ScenarioRunner runner(session, s);
    std::string error;
    if (!runner.Setup(&error)) {
        std::cerr << "ornavo-host: " << error << "\n";
        return 2;
    }
    std::unique_ptr<LoadedAddOn> addOn;
    if (!options.addOn.empty()) {
        addOn = LoadAddOnInto(session, options.addOn, &error);
        if (!addOn) {
            std::cerr << "ornavo-host: " << error << "\n";
            return 2;
        }
    }

    const scenario::RunResult result = runner.Run();
    const scenario::RunReportInput report{session, runner, s, result, options.addOn};
    std::cout << (options.json ? scenario::FormatRunJson(report) : scenario::FormatRunText(report));
    std::cout.flush();

    int status = result.Passed() ? 0 : 1;
    if (!options.svg.empty()) {
        svg::SvgOptions drawing;
        drawing.title = s.name.empty() ? s.file : s.name;
        for (const auto& [id, guid] : runner.Ids())
            drawing.labels[guid] = id;
        const std::string text =
            svg::WriteProjectSvg(session.GetProject(), scenario::TileShapesForDrawing(session, runner), drawing);
        std::ofstream out(options.svg, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << "ornavo-host: cannot write " << options.svg << "\n";
            status = 2;
        }
    }
    if (addOn)
        addOn->Unload();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, &options, &error)) {
        if (error.empty()) {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "ornavo-host: " << error << "\n" << kUsage;
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "ornavo-host: " << e.what() << "\n";
        return 2;
    }
}
