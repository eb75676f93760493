// The tiles of a project as a drawing sees them: each tile object's outline and holes, read from its
// own `kt_coords` parameter, its tile size (the object's A and B) and its placement. Nothing here
// knows the add-on; a tile is any object whose parameter list holds a `kt_coords` array.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"
#include "model/Project.hpp"
#include "model/Vec.hpp"

namespace host {
class ParamList;
}

namespace host::svg {

constexpr const char* kTileCoordsName = "kt_coords";

// The rings of a `kt_coords` array: rows of (status, x, y), status 0 for a point and -1 for the end
// of a ring (that row repeats the ring's first point and adds none); the first ring is the outline,
// the others its holes. Coordinates are the tile's own frame, metres.
struct DecodedCoords {
    std::vector<std::vector<Vec2>> rings;
    std::string problem;  // empty when the array was well formed
};

// values: rows·columns numbers row by row. Rings that are not ended, rows of another status, fewer
// than three columns or non-finite numbers are a problem; the well-formed rings before it are kept.
DecodedCoords DecodeTileCoords(const std::vector<double>& values, Int32 rows, Int32 columns);

struct TileShape {
    GS::Guid guid;
    std::vector<std::vector<Vec2>> rings;  // outline first, then holes; tile frame
    std::string problem;                   // what was wrong with its kt_coords, if anything
    double a = 1.0;                        // tile size along the frame's x (m)
    double b = 1.0;                        // along its y (m)
    Vec2 position;
    double angle = 0.0;
    double level = 0.0;
    Int16 story = 0;
    // The face the tile covers: tiles with the same key share one elevation, titled faceLabel.
    std::string face;
    std::string faceLabel;
};

// Whether an object's parameters make it a tile (they hold a `kt_coords` array).
bool IsTileParams(const ParamList* params);

// The tile shape of an element with its parameters (null: none), none when it is no object or the
// parameters hold no `kt_coords` array. The face key is its placement (tiles of one face share
// position, angle, level and story).
std::optional<TileShape> TileShapeOf(const Element& element, const ParamList* params);

// Every tile of the project in creation order; an object's parameters are its own list.
std::vector<TileShape> CollectTileShapes(const Project& project);

}  // namespace host::svg
