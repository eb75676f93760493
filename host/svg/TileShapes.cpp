/*
 * Turns placed objects into tiles a drawing can use. CollectTileShapes walks the project's object
 * elements, TileShapeOf passes over those without a numeric coordinate array, and DecodeTileCoords
 * splits that array into rings. A malformed array does not drop the tile: the decoder's message
 * travels in the shape beside the rings completed before the fault. Placement is copied unchanged
 * and also printed into a text key by which tiles of one face can be grouped. No state is kept
 * between calls.
 */
#include "svg/TileShapes.hpp"

#include <cmath>
#include <cstdio>

#include "core/ParamList.hpp"

namespace host::svg {

DecodedCoords DecodeTileCoords(const std::vector<double>& values, Int32 rows, Int32 columns)
{
    DecodedCoords out;
    // The sign tests come first because a negative count cast to size_t would become huge. A match
    // here (5 rows of 3 columns need 15 values) is what keeps the row pointer below inside the
    // vector.
    if (rows < 0 || columns < 0 || static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) != values.size()) {
        out.problem = "dimensions do not match the values";
        return out;
    }
    // An empty array is well formed: no rings and no problem, whatever its column count.
    if (rows == 0)
        return out;
    if (columns < 3) {
        out.problem = "fewer than 3 columns";
        return out;
    }
    std::vector<Vec2> ring;
    for (Int32 r = 0; r < rows; ++r) {
        const double* row = &values[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns)];
        if (!std::isfinite(row[0]) || !std::isfinite(row[1]) || !std::isfinite(row[2])) {
            out.problem = "row " + std::to_string(r + 1) + " is not finite";
            return out;
        }
        // Statuses are compared exactly. Rows (0,0,0), (0,1,0), (0,1,1), (-1,0,0) give one ring of
        // three points; the closing row's coordinates must be finite but are not stored.
        if (row[0] == 0.0) {
            ring.push_back({row[1], row[2]});
        } else if (row[0] == -1.0) {
            if (ring.size() < 3) {
                out.problem = "ring ended at row " + std::to_string(r + 1) + " with fewer than 3 points";
                return out;
            }
            out.rings.push_back(std::move(ring));
            // A moved-from vector has an unspecified content, so it is emptied explicitly before
            // the next ring collects points.
            ring.clear();
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "row %d has status %g (expected 0 or -1)", r + 1, row[0]);
            out.problem = buffer;
            return out;
        }
    }
    if (!ring.empty())
        out.problem = "the last ring is not ended by a row of status -1";
    return out;
}

bool IsTileParams(const ParamList* params)
{
    // A text array of the right name is turned down too, since the decoder reads only the numbers.
    const Param* coords = params ? params->Find(kTileCoordsName) : nullptr;
    return coords != nullptr && coords->IsArray() && coords->type != API_ParString;
}

std::optional<TileShape> TileShapeOf(const Element& element, const ParamList* params)
{
    const ObjectElement* object = element.As<ObjectElement>();
    if (!object || !IsTileParams(params))
        return std::nullopt;
    // IsTileParams has already shown that the list exists and holds this name, so the pointer is
    // used without a test.
    const Param* coords = params->Find(kTileCoordsName);
    TileShape shape;
    shape.guid = element.guid;
    DecodedCoords decoded = DecodeTileCoords(coords->numbers, coords->dim1, coords->dim2);
    shape.rings = std::move(decoded.rings);
    shape.problem = std::move(decoded.problem);
    shape.a = object->a;
    shape.b = object->b;
    shape.position = object->position;
    shape.angle = object->angle;
    shape.level = object->level;
    shape.story = object->story;
    char key[160];
    // Placements that print alike share a face: levels 1.00001 and 1.00002 both become 1.0000.
    // More decimals would split faces whose tiles differ by rounding noise.
    std::snprintf(key, sizeof key, "story %d at (%.4f, %.4f), level %.4f, angle %.4f", object->story,
                  object->position.x, object->position.y, object->level, object->angle);
    shape.face = key;
    shape.faceLabel = std::string("tiles placed on ") + key;
    return shape;
}

std::vector<TileShape> CollectTileShapes(const Project& project)
{
    std::vector<TileShape> tiles;
    // Relies on the Object list naming only object elements, since the cast is dereferenced at
    // once. An object without parameters yields no shape and is skipped.
    for (const GS::Guid& guid : project.Elements(ElementType::Object))
        if (const Element* e = project.Find(guid))
            if (auto shape = TileShapeOf(*e, ParamsOf(*e->As<ObjectElement>())))
                tiles.push_back(std::move(*shape));
    return tiles;
}

}  // namespace host::svg
