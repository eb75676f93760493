// What became of the project after a scenario ran, as text for a person or JSON for a program:
// the steps and what each did, the elements, the tiles with their `kt_` values and the elements that
// link to them, every link with its flag, the observed elements, report lines, alerts, rubber lines,
// zoom boxes, web addresses opened, the host's own errors, leaked handles, the calls of every host
// operation and the expectations with their outcome.
#pragma once

#include <string>
#include <vector>

#include "core/Host.hpp"
#include "scenario/Scenario.hpp"
#include "scenario/ScenarioRunner.hpp"
#include "svg/TileShapes.hpp"

namespace host::scenario {

struct RunReportInput {
    const Host& host;
    const ScenarioRunner& runner;
    const Scenario& scenario;
    const RunResult& result;
    std::string addOn;  // the add-on file, empty when none was loaded
};

std::string FormatRunText(const RunReportInput& input);
std::string FormatRunJson(const RunReportInput& input);

// The project's tiles for a drawing: each grouped with the other tiles of the face it covers, the
// face named by the element that links to the tile and the link's flag (the tiles of one element
// with one flag cover one face), or by its placement when nothing links to it.
std::vector<svg::TileShape> TileShapesForDrawing(const Host& host, const ScenarioRunner& runner);

}  // namespace host::scenario
