// The project drawn as one SVG document: a plan per story (slabs with their holes, walls with the
// outlines their joints give them, openings, roofs, columns, objects, and every tile marked at its
// position and angle) and an elevation of every tiled face (the tiles of one face in their own frame,
// each outline and its holes filled with a grid of tiles of the object's A x B size, clipped to the
// outline with an even-odd clip path).
//
// Plan coordinates are metres with y up; the drawing flips y and scales to pixels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "GS/Guid.hpp"
#include "model/Project.hpp"
#include "svg/TileShapes.hpp"

namespace host::svg {

struct SvgOptions {
    std::string title;
    // Names written next to elements in the plan (a scenario's ids), by guid.
    std::map<GS::Guid, std::string> labels;
    double pixelsPerMetre = 60.0;
    double maxPanelWidth = 1600.0;  // px: a plan or elevation wider than this is scaled down
    // A face's grid is drawn with at most this many lines per direction; a finer grid is left out
    // (and the panel says so) so that a tiny tile size cannot blow the document up.
    int maxGridLines = 2000;
};

// The document, UTF-8. `tiles` are drawn in the order given; tiles of one face key share a panel,
// panels in order of their first tile.
std::string WriteProjectSvg(const Project& project, const std::vector<TileShape>& tiles, const SvgOptions& options);

// Text made safe for SVG character data and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace host::svg
