/*
 * Files each wall's id under the cells that its reference line meets, so that a query looks only
 * into the cells of the asking wall. Insert, Remove and Near all get their cells from CellsOf;
 * they agree only because it is a pure function of the wall's values and the cell size. Curved
 * walls are handled as chains of chords, widened enough to cover the arc.
 */
#include "model/WallGrid.hpp"

#include <algorithm>
#include <cmath>

#include "model/HostPolygon.hpp"
#include "model/WallGeometry.hpp"
#include "model/WallJoints.hpp"

namespace host {

namespace {

// Cell coordinates are kept in 24 bits each: +-8 million cells from the origin.
constexpr Int64 kCellLimit = (Int64{1} << 23) - 1;

UInt64 Key(Int16 story, Int64 cx, Int64 cy)
{
    // Cells beyond the limit share the outermost one, on entry and on query alike, so a far wall
    // may yield extra candidates but is not lost. Adding kCellLimit makes the coordinate
    // non-negative: -1 is stored as 8388606.
    cx = std::clamp(cx, -kCellLimit, kCellLimit);
    cy = std::clamp(cy, -kCellLimit, kCellLimit);
    return (static_cast<UInt64>(static_cast<UInt16>(story)) << 48) |
           (static_cast<UInt64>(cx + kCellLimit) << 24) | static_cast<UInt64>(cy + kCellLimit);
}

// Whether segment p-q meets the box [lo, hi] (Liang-Barsky clipping).
bool SegmentMeetsBox(Vec2 p, Vec2 q, Vec2 lo, Vec2 hi)
{
    double t0 = 0.0, t1 = 1.0;
    const Vec2 d = q - p;
    const double pv[4] = {-d.x, d.x, -d.y, d.y};
    const double qv[4] = {p.x - lo.x, hi.x - p.x, p.y - lo.y, hi.y - p.y};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, so it cannot cross it: either it lies outside
        // altogether or this side sets no bound.
        if (pv[k] == 0.0) {
            if (qv[k] < 0.0)
                return false;
            continue;
        }
        const double t = qv[k] / pv[k];
        if (pv[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

std::vector<UInt64> WallGrid::CellsOf(const Wall& wall) const
{
    // Straight walls: the cells along the segment; curved walls: the cells along each chord of the
    // arc, the chords grown by their greatest distance from the arc.
    std::vector<std::pair<Vec2, Vec2>> pieces;
    double grow = kJointTolerance;
    if (IsCurved(wall)) {
        const WallArc arc = CurvedFrame(wall);
        const int n = ArcChordCount(wall.arcAngle);
        for (int k = 0; k < n; ++k)
            pieces.push_back({arc.At(double(k) / n, 0.0), arc.At(double(k + 1) / n, 0.0)});
        // The sagitta of one chord, its greatest gap to the arc: at radius 4 a chord spanning 1
        // rad gives 4 · (1 - cos 0.5), about 0.49.
        grow += arc.radius * (1.0 - std::cos(std::fabs(wall.arcAngle) / n / 2.0));
    } else {
        pieces.push_back({wall.begin, wall.end});
    }
    std::vector<UInt64> keys;
    for (const auto& [p, q] : pieces) {
        // floor, not a plain cast, which would round -0.5 to 0 and merge the cells on both sides
        // of the origin.
        const Int64 x0 = static_cast<Int64>(std::floor((std::min(p.x, q.x) - grow) / cellSize_));
        const Int64 x1 = static_cast<Int64>(std::floor((std::max(p.x, q.x) + grow) / cellSize_));
        const Int64 y0 = static_cast<Int64>(std::floor((std::min(p.y, q.y) - grow) / cellSize_));
        const Int64 y1 = static_cast<Int64>(std::floor((std::max(p.y, q.y) + grow) / cellSize_));
        for (Int64 cx = x0; cx <= x1; ++cx)
            for (Int64 cy = y0; cy <= y1; ++cy) {
                const Vec2 lo{cx * cellSize_ - grow, cy * cellSize_ - grow};
                const Vec2 hi{(cx + 1) * cellSize_ + grow, (cy + 1) * cellSize_ + grow};
                // The index range is only the piece's bounding box; this drops the cells a
                // diagonal wall passes by.
                if (SegmentMeetsBox(p, q, lo, hi))
                    keys.push_back(Key(wall.story, cx, cy));
            }
    }
    // Neighbouring chords share cells; without this an id would be entered several times in one
    // cell.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void WallGrid::Insert(UInt32 id, const Wall& wall)
{
    for (UInt64 key : CellsOf(wall))
        cells_[key].push_back(id);
}

void WallGrid::Remove(UInt32 id, const Wall& wall)
{
    for (UInt64 key : CellsOf(wall)) {
        const auto it = cells_.find(key);
        if (it == cells_.end())
            continue;
        auto& v = it->second;
        // Dropping emptied cells keeps the map to those in use.
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
        if (v.empty())
            cells_.erase(it);
    }
}

std::vector<UInt32> WallGrid::Near(const Wall& wall) const
{
    std::vector<UInt32> found;
    for (UInt64 key : CellsOf(wall)) {
        const auto it = cells_.find(key);
        if (it != cells_.end())
            found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace host
