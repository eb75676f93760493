// A uniform grid over the plan that finds the walls near a wall without looking at all walls. Each
// wall is entered in the cells its reference line passes through (grown by the joint tolerance),
// per story. The grid holds the caller's 32-bit ids of the walls only; the caller keeps the walls.
#pragma once

#include <unordered_map>
#include <vector>

#include "model/Elements.hpp"

namespace host {

class WallGrid {
public:
    explicit WallGrid(double cellSize = 3.0) : cellSize_(cellSize) {}

    void Insert(UInt32 id, const Wall& wall);
    // `wall` must be the value the id was inserted with.
    void Remove(UInt32 id, const Wall& wall);
    // Every wall of `wall`'s story entered in a cell that `wall` passes through, each once, in no
    // particular order; may include the wall itself and walls that do not touch it.
    std::vector<UInt32> Near(const Wall& wall) const;

    std::size_t CellCount() const { return cells_.size(); }

private:
    std::vector<UInt64> CellsOf(const Wall& wall) const;

    double cellSize_;
    std::unordered_map<UInt64, std::vector<UInt32>> cells_;
};

}  // namespace host
