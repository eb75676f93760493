// Running a scenario on a host: the project is set up in the host's model (libraries, stories,
// elements, as a project that was opened; no undo step, nothing notified), then every step is done as
// the user would do it, through the Host's user actions and the scripted user's answers.
//
// A step that cannot be done (an element that no longer exists, an edit the host refuses, nothing to
// undo) ends the run with its place in the file; an expectation that does not hold is recorded and
// the run goes on. The runner also keeps the scenario's ids: which guid each id names.
//
// Host thread only. The host and the scenario must outlive the runner.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "scenario/Scenario.hpp"

namespace host::scenario {

struct ExpectationOutcome {
    SourcePlace place;
    bool passed = false;
    std::string message;  // what was expected and what was found
};

// One line per step, saying what it did: "menu 32700 item 1: answered 0".
struct StepRecord {
    SourcePlace place;
    std::string kind;
    std::string what;
};

struct RunResult {
    bool completed = false;  // every step ran
    std::string error;       // why the run stopped (with the place), empty when it completed
    std::vector<StepRecord> steps;
    std::vector<ExpectationOutcome> expectations;

    std::size_t FailedExpectations() const;
    bool Passed() const { return completed && FailedExpectations() == 0; }
};

class ScenarioRunner {
public:
    // How a palette button is clicked. Returns false with *error when it cannot. From the start the
    // runner presses the button of the registered palette as the user would (ui/PaletteUser.hpp);
    // a test may put another clicker in its place.
    using PaletteClicker = std::function<bool(Host& host, const PaletteStep& step, std::string* error)>;

    ScenarioRunner(Host& host, const Scenario& scenario);

    // Loads the libraries and builds the project. false with *error (naming the file and the place)
    // when the host refuses something; call once, before the add-on starts.
    bool Setup(std::string* error);
    // Runs every step in order (Setup first, when it was not called).
    RunResult Run();

    void SetPaletteClicker(PaletteClicker clicker) { paletteClicker_ = std::move(clicker); }

    // --- Ids and names ----------------------------------------------------------------------------
    const std::map<std::string, GS::Guid>& Ids() const { return ids_; }
    // The scenario's id of an element; "" when it has none.
    std::string IdOf(const GS::Guid& guid) const;
    // A readable name of any element: its id, else "<type>#n" (n its 1-based creation rank among the
    // elements of that kind; tiles are "tile#n").
    std::string NameOf(const GS::Guid& guid) const;
    // NameOf of every element of the project, in one pass.
    std::map<GS::Guid, std::string> Names() const;

    // The parameters an object carries (its own list, or its part's defaults).
    ParamList ParamsOfObject(const ObjectElement& object) const;
    bool IsTile(const GS::Guid& guid) const;
    // The tiles of the project, or those that `from` links to, in creation (link) order.
    std::vector<GS::Guid> Tiles() const;
    std::vector<GS::Guid> TilesLinkedFrom(const GS::Guid& from) const;

    // Calls of every host operation so far (for a sweep that fails each call in turn), in operation
    // order, operations never called left out.
    std::vector<std::pair<std::string, UInt32>> CallCounts() const;

private:
    struct StepError {
        std::string message;
    };

    [[noreturn]] void Fail(const std::string& message) const;
    GS::Guid Resolve(const ElementRef& ref) const;
    std::vector<GS::Guid> ResolveAll(const std::vector<ElementRef>& refs) const;
    // The element values of a spec, with its owner and part resolved and its parameter list built.
    ElementData Build(const ElementSpec& spec) const;
    void ApplyObjectExtras(const ElementSpec& extras, ObjectElement& object, bool full) const;
    std::string LibraryPath(const std::string& path) const;

    std::string DoStep(const Step& step);
    std::string DoEvent(const EventStep& event);
    std::string DoFault(const FaultStep& fault);
    ExpectationOutcome Check(const Expectation& e, const SourcePlace& place) const;

    Host& host_;
    const Scenario& scenario_;
    bool setUp_ = false;
    const Step* current_ = nullptr;
    std::map<std::string, GS::Guid> ids_;
    std::map<GS::Guid, std::string> names_;
    PaletteClicker paletteClicker_;
};

// A scenario parameter value as a host parameter of that name: numbers as reals, texts as strings,
// arrays as real arrays.
Param ToParam(const ParamValue& value);
// The value written into an existing parameter, keeping its type; false with *error when the kinds
// do not fit (a text into a number).
bool AssignParam(const ParamValue& value, Param* param, std::string* error);

}  // namespace host::scenario
