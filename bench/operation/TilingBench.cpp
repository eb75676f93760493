// Tiling wall sides through the add-on's TileElementSide against the simulated host: one wall with four
// connected walls (a corner at each end, a wall meeting its side from either side) and two openings,
// and both sides of every wall of a 200-wall grid building.
//
// Each iteration tiles inside one undoable command, as the tile command does, and is undone afterwards
// (untimed), so every iteration starts from the same project with the host's models already made.
// Only the TileElementSide calls are timed (manual time). Counters split that time:
//   host_pct     time inside the host's table entries (TimedHostTable: clock reads around each call);
//   clipper_pct  time inside the Clipper library's AddPaths and Execute (ClipperTiming: linker wraps);
//   addon_pct    the rest: the add-on's own code, including its polygon adapter's conversions.
// Arg 0 runs the same through the host's plain table: the difference in time per face is what the
// host-call wrappers add (they are not free: two clock reads per call, and a face reads its walls'
// 3D models component by component). Arg 2 is arg 0 with the debug print switched off: the element
// model writes a listing of every body it reads, which the host's journal otherwise collects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ClipperTiming.hpp"
#include "FaceCount.hpp"
#include "GS/DebugPrint.hpp"
#include "TileBenchSession.hpp"
#include "TimedHostTable.hpp"

namespace {

using benchtiles::TileSession;
using benchtiles::WallSide;
using Clock = std::chrono::steady_clock;

struct Scene {
    std::unique_ptr<TileSession> session;
    std::vector<WallSide> faces;
};

// Wall A (0, 0)-(8, 0) with a window and a door; walls at its begin and end going up (L corners); walls
// meeting its side at x = 3 from above and at x = 5 from below (T joints, one on each face).
Scene OneWallScene()
{
    Scene s;
    s.session = std::make_unique<TileSession>();
    TileSession& t = *s.session;
    const GS::Guid a = t.AddWall({0, 0}, {8, 0}, true, true);
    t.AddWall({0, 0}, {0, 4}, false, false);
    t.AddWall({8, 0}, {8, 4}, false, false);
    t.AddWall({3, 4}, {3, 0}, false, false);
    t.AddWall({5, -4}, {5, 0}, false, false);
    s.faces = t.SidesOf(a);
    return s;
}

// A 10 × 9 room grid (199 walls) and one wall running on from its outer corner: 200 walls, 400 faces.
Scene BuildingScene()
{
    Scene s;
    s.session = std::make_unique<TileSession>();
    TileSession& t = *s.session;
    std::vector<GS::Guid> walls = t.AddGrid(10, 9);
    walls.push_back(t.AddWall({40, 36}, {44, 36}, true, false));
    for (const GS::Guid& w : walls)
        for (const WallSide& side : t.SidesOf(w))
            s.faces.push_back(side);
    return s;
}

// Tiles the faces in one undoable command and undoes it; returns the seconds spent in TileElementSide
// and the number of tiles made in *tiles. The journal (the debug listing of every model read) is
// emptied afterwards, untimed, so that it does not grow over the run.
double TileAll(TileSession& t, const std::vector<WallSide>& faces, std::size_t* tiles)
{
    const std::size_t before = t.Host().GetProject().Elements(host::ElementType::Object).size();
    double seconds = 0.0;
    t.Host().RunUndoable("Tile", [&] {
        const Clock::time_point start = Clock::now();
        for (const WallSide& f : faces)
            t.Tile(f);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        *tiles = t.Host().GetProject().Elements(host::ElementType::Object).size() - before;
        return NoError;
    });
    t.Host().Undo();
    t.Host().GetJournal().Clear();
    return seconds;
}

void Run(benchmark::State& state, Scene& scene)
{
    TileSession& t = *scene.session;
    const bool timed = state.range(0) == 1;
    t.UseTimedTable(timed);
    // Arg 2: no debug sink, so the platform's debug print returns before formatting anything. The
    // capture keeps the host's sink and puts it back when the run ends.
    GS::DebugCapture keepHostSink;
    if (state.range(0) == 2)
        GS::SetDebugSink(nullptr, nullptr);
    std::size_t tiles = 0;
    TileAll(t, scene.faces, &tiles);  // the host makes its 3D models once, as it has them in a session
    benchtiming::TimedHostTable::ResetTotals();
    benchtiming::ResetClipperTimes();
    benchtiming::ResetFaceComputations();
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = TileAll(t, scene.faces, &tiles);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double faces = static_cast<double>(state.iterations()) * static_cast<double>(scene.faces.size());
    const double hostSeconds = static_cast<double>(benchtiming::TimedHostTable::Totals().nanoseconds) * 1e-9;
    const double clipperSeconds = static_cast<double>(benchtiming::ClipperTimes().nanoseconds) * 1e-9;
    state.counters["faces"] = static_cast<double>(scene.faces.size());
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["face_us"] = total / faces * 1e6;
    state.counters["computations_per_face"] = static_cast<double>(benchtiming::FaceComputations()) / faces;
    state.counters["clipper_pct"] = 100.0 * clipperSeconds / total;
    if (timed) {
        state.counters["host_pct"] = 100.0 * hostSeconds / total;
        state.counters["addon_pct"] = 100.0 * (total - hostSeconds - clipperSeconds) / total;
        state.counters["host_calls_per_face"] =
            static_cast<double>(benchtiming::TimedHostTable::Totals().calls) / faces;
    }
}

void BM_TileWallWithFourNeighbours(benchmark::State& state)
{
    Scene scene = OneWallScene();
    Run(state, scene);
}
BENCHMARK(BM_TileWallWithFourNeighbours)->Arg(1)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TileBuilding200Walls(benchmark::State& state)
{
    Scene scene = BuildingScene();
    Run(state, scene);
}
BENCHMARK(BM_TileBuilding200Walls)->Arg(1)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
