// Reading a scenario file: strict, all or nothing. The first mistake ends the reading with one
// message naming the file, the line and column, the JSON path (and step number) and what was
// expected; no part of a faulty file is handed on.
#pragma once

#include <optional>
#include <string>

#include "scenario/Scenario.hpp"

namespace host::scenario {

struct ScenarioError {
    SourcePlace place;
    std::string message;  // what was expected and what was found
    // "file:line:column: step N (path): message"
    std::string Format() const;
};

struct ScenarioLoad {
    std::optional<Scenario> scenario;
    ScenarioError error;  // when there is no scenario
    bool Ok() const { return scenario.has_value(); }
};

// Reads the file at `path`.
ScenarioLoad LoadScenarioFile(const std::string& path);
// Reads scenario text; `file` names it in messages and its folder anchors relative library paths.
ScenarioLoad ParseScenario(const std::string& text, const std::string& file);

// Applies a change step's fields over an element's current values (the fields were checked when
// the file was read). `extras` receives what is not part of the element's values: an opening's
// owner id, an object's part, sizes and parameter values. Throws std::runtime_error only when the
// fields do not fit the element (which reading the file rules out).
void ApplyChange(const ChangeStep& change, ElementData& data, ElementSpec& extras);

// The element type of a type name as scenarios write it ("wall", "opening", ...).
std::optional<ElementType> ElementTypeOfName(const std::string& name);
const char* ScenarioTypeName(ElementType type);

}  // namespace host::scenario
