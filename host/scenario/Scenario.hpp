// A scenario as read from its file: the project to start from (stories, library folders, elements
// with the ids that later steps use) and the steps a user takes, each with its place in the file.
// Reading checks everything that can be checked before a run (field names and types, value ranges,
// ids, closed slab contours); what depends on the run (the add-on's answers, elements that it makes)
// is checked by the runner when the step comes.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "GS/Types.hpp"
#include "model/Elements.hpp"
#include "scenario/JsonTree.hpp"

namespace host::scenario {

// Where something was written: file, line and column, the JSON path ("steps[2].ids[0]") and the
// 1-based number of the step it belongs to (0 outside the steps).
struct SourcePlace {
    std::string file;
    TextPlace text;
    std::string path;
    int step = 0;
};

// "file:line:column: step N (path): " - the prefix of every message about that place.
std::string Describe(const SourcePlace& place);

// A parameter value for an object: a number (booleans as 0 or 1), a string, or an array of
// numbers given as rows (every row as long; a flat list is one row).
struct ParamValue {
    std::string name;
    enum class Kind : std::uint8_t { Number, Text, Array } kind = Kind::Number;
    double number = 0.0;
    std::string text;
    Int32 rows = 0;
    Int32 columns = 0;
    std::vector<double> values;  // rows * columns, row by row
};

// An element named in a step: a scenario id, or the index-th element that an element links to, in
// link order (how a step reaches a tile that the add-on made: {"linkedFrom": "A", "index": 0}). With
// `tilesOnly`, only linked elements that carry a tile outline count.
struct ElementRef {
    std::string id;
    std::string linkedFrom;
    Int32 index = 0;
    bool tilesOnly = true;
    SourcePlace place;
    bool IsLinked() const { return !linkedFrom.empty(); }
};

// An element of the project or of an add step. Openings name their wall by id; objects their
// library part by name or unique id (resolved when the run starts), with parameter values that
// replace the part's defaults. An object's A and B, when not given, are the part's.
struct ElementSpec {
    std::string id;
    ElementData data;
    std::string ownerId;
    std::string part;
    std::optional<double> a;
    std::optional<double> b;
    std::vector<ParamValue> parameters;
    SourcePlace place;
};

struct StoryList {
    Int16 first = 0;
    std::vector<double> levels;  // strictly rising
};

// A link the project holds from the start (a project saved with its tiles).
struct LinkSpec {
    std::string from;
    std::string to;
    UInt32 flag = 0;
    SourcePlace place;
};

struct ScenarioProject {
    std::optional<StoryList> stories;     // absent: the single story 0 at level 0
    std::vector<std::string> libraries;   // folders loaded before the first step, relative to the scenario's folder
    std::vector<ElementSpec> elements;
    std::vector<LinkSpec> links;
    std::vector<std::string> observed;    // ids of elements the add-on observes from the start
};

// --- Steps ---------------------------------------------------------------------------------------

struct SelectStep { std::vector<ElementRef> refs; };           // replaces the selection; [] clears it
struct MenuStep { Int32 menu = 0; UInt32 item = 0; };          // the add-on's menu (string list id) and item, 1-based
// A palette button to click, by caption or 0-based index; or, with size set, the client size the
// user drags the palette to instead.
struct PaletteStep {
    std::string caption;
    Int32 index = -1;
    std::optional<std::pair<Int16, Int16>> size;  // width, height in pixels
};
// Scripted answers: queued, taken by the next dialog of their kind.
struct SettingsAnswer {
    bool accept = true;
    std::string part;                    // the part chosen in the dialog; empty: the tool's current one
    std::optional<double> a, b;
    std::vector<ParamValue> parameters;  // changed in the dialog
};
struct AlertAnswer { Int32 button = 1; };                      // 1 the first (default) button
struct FolderAnswer { std::optional<std::string> folder; };    // none: cancel
struct ModalAnswer { std::optional<Int16> item; };             // the item clicked; none: cancel
struct PointAnswer {
    std::vector<Vec3> path;              // cursor positions before the click, model coordinates
    std::optional<Vec3> click;           // none: the user cancels
};
struct ChangeStep {
    ElementRef ref;
    ElementType type = ElementType::Wall;
    JsonValue fields;                    // checked against `type`; applied over the current values
    SourcePlace fieldsPlace;
};
struct AddStep { ElementSpec element; };
struct DeleteStep { std::vector<ElementRef> refs; };
struct UndoStep { Int32 times = 1; };
// An event delivered as the host would, without a user action behind it.
struct EventStep {
    enum class Kind : std::uint8_t { Element, Project, PaletteMessage, SelectionChanged } kind = Kind::Element;
    UInt32 code = 0;                     // element event code, project event bit, palette message
    std::optional<ElementRef> ref;       // the element of an element event
};
struct FaultStep {
    std::string operation;               // "HostCreateElement"
    GSErrCode error = 0;
    UInt32 call = 1;                     // 1-based, counted from this step on
    bool onward = false;                 // every call from `call` on, not only that one
    bool clear = false;                  // instead: remove every fault
};

struct Expectation {
    enum class Kind : std::uint8_t {
        Tiles,        // number of tiles, optionally those linked from `of`
        Elements,     // number of elements, optionally of one type
        Links,        // number of links from `of`, optionally with `flag`
        Report,       // a report-window line containing `text` (count: lines containing it)
        Alert,        // an alert containing `text`
        Message,      // a report line or an alert containing `text`
        Parameter,    // parameter `name` of element `of` equals `value`
        Selected,     // number of selected elements
        Calls,        // number of calls of `operation`
        Observed,     // whether `of` is observed by the add-on
        LeakedHandles,  // number of handles that host operations made and nobody released
    } kind = Kind::Tiles;
    std::optional<Int64> count;
    std::optional<ElementRef> of;
    std::optional<ElementType> type;
    std::optional<UInt32> flag;
    std::string text;
    std::string operation;
    std::string name;
    ParamValue value;
    double tolerance = 1e-9;
    bool truth = true;
};
struct ExpectStep { Expectation expectation; };

using StepAction = std::variant<SelectStep, MenuStep, PaletteStep, SettingsAnswer, AlertAnswer, FolderAnswer,
                                ModalAnswer, PointAnswer, ChangeStep, AddStep, DeleteStep, UndoStep, EventStep,
                                FaultStep, ExpectStep>;

struct Step {
    StepAction action;
    SourcePlace place;
    std::string kind;  // the step's name in the file ("select", "menu", ...)
};

struct Scenario {
    std::string file;
    std::string folder;              // the scenario file's folder: library paths are relative to it
    std::string name;
    std::optional<int> hostInterface;  // 26 or 28; absent: the add-on's, or 28 without one
    ScenarioProject project;
    std::vector<Step> steps;
};

}  // namespace host::scenario
