// What the tile benchmarks share: a simulated host (interface 28) whose table the add-on reaches through
// the timing wrappers, a wall tile part loaded, the Object tool's template and parameter list for it,
// and grid buildings made in the host's project (k × m rooms of 4 m, every room side its own wall with
// a window, a door in every third wall). The wall tile part is the tests' (tests/host/data/library).
//
// Host thread only; one session at a time (the add-on's table and the timings are process-wide).
#pragma once

#include <vector>

#include "GS/Guid.hpp"
#include "GS/Handle.hpp"
#include "core/Host.hpp"
#include "operation/TileElementSide.hpp"
#include "TimedHostTable.hpp"

namespace benchtiles {

// One side of a wall, ready for TileElementSide.
struct WallSide {
    SideReference side;
    bool isA = false;
};

class TileSession {
public:
    TileSession();
    ~TileSession();
    TileSession(const TileSession&) = delete;
    TileSession& operator=(const TileSession&) = delete;

    host::Host& Host() { return host_; }
    const TileTemplate& Template() const { return template_; }
    GSHandle Params() const { return params_; }

    // Installs the add-on's element event handler as the element observer and as the new-element
    // handler of walls and owned elements, as the add-on's initialisation does.
    void InstallEventHandler();
    // Observes each element, as the new-element handler would have for walls the user drew.
    void Observe(const std::vector<GS::Guid>& elements);
    // Whether the add-on reaches the host through the timing wrappers (the default) or through the
    // host's own table, to see what the wrapping itself costs.
    void UseTimedTable(bool timed);

    // Both sides of a wall as the side pick gives them for clicks 1 m off its reference line, either way.
    // Reads the wall through the add-on's operations (timed like any host call).
    std::vector<WallSide> SidesOf(const GS::Guid& wall);
    // Tiles one side with the session's template and parameters; must run inside an undoable command.
    void Tile(const WallSide& side);

    // roomsX × roomsY rooms of 4 m, lower left corner at the origin, put into the project directly (no
    // notification): the (roomsY + 1) rows of roomsX walls along x first, then the (roomsX + 1) columns
    // of roomsY walls along y. Returns the walls in creation order.
    std::vector<GS::Guid> AddGrid(int roomsX, int roomsY);
    // A straight wall with an optional window (at the middle) and door (near the begin).
    GS::Guid AddWall(host::Vec2 begin, host::Vec2 end, bool window, bool door);

private:
    host::Host host_{28};
    benchtiming::TimedHostTable table_{host_};
    TileTemplate template_{};
    GSHandle params_ = nullptr;
    std::size_t wallsMade_ = 0;
};

}  // namespace benchtiles
