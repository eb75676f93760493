// One user change of a wall in the middle of a k × k room grid whose four walls at right angles to it
// (two at each end) are tiled on both sides, with the add-on's element event handler installed and
// every wall and opening observed, as in a session where the user drew them. The change toggles the
// wall's height between 3.0 and 2.8, so each one alters the faces of its tiled neighbours.
//
// Timed (manual time): the whole user action, Host::UserChange as a scenario step makes it: the
// host's undo step, the model change and every notification the add-on handles. Its undo step and the
// journal's debug listing are dropped afterwards, untimed, so that neither piles up. Counters per
// change: face computations (WallFaceContext::BuildTileRecords calls, counted through a linker wrap,
// see FaceCount.cpp) and the host's 3D-info requests. A building ten times larger must cost the same
// per change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "FaceCount.hpp"
#include "TileBenchSession.hpp"
#include "TimedHostTable.hpp"

namespace {

using benchtiles::TileSession;
using Clock = std::chrono::steady_clock;

struct ChangeScene {
    std::unique_ptr<TileSession> session;
    GS::Guid middle;
    std::size_t walls = 0;
};

ChangeScene MakeScene(int k)
{
    ChangeScene s;
    s.session = std::make_unique<TileSession>();
    TileSession& t = *s.session;
    const std::vector<GS::Guid> walls = t.AddGrid(k, k);
    s.walls = walls.size();
    // AddGrid makes the (k + 1) rows of k walls along x first, then the (k + 1) columns of k walls along y.
    const int i = k / 2;
    const int j = k / 2;
    s.middle = walls[static_cast<std::size_t>(i * k + j)];
    const std::size_t columns = static_cast<std::size_t>((k + 1) * k);
    auto column = [&](int x, int y) { return walls[columns + static_cast<std::size_t>(x * k + y)]; };
    const std::vector<GS::Guid> neighbours = {column(j, i - 1), column(j, i), column(j + 1, i - 1), column(j + 1, i)};

    t.InstallEventHandler();
    std::vector<GS::Guid> observed = walls;
    for (const GS::Guid& w : walls)
        for (const GS::Guid& o : t.Host().GetProject().OpeningsOf(w))
            observed.push_back(o);
    t.Observe(observed);
    t.Host().RunUndoable("Tile", [&] {
        for (const GS::Guid& n : neighbours)
            for (const benchtiles::WallSide& side : t.SidesOf(n))
                t.Tile(side);
        return NoError;
    });
    t.Host().GetUndo().Clear();
    return s;
}

void BM_ChangeWallWithTiledNeighbours(benchmark::State& state)
{
    ChangeScene scene = MakeScene(static_cast<int>(state.range(0)));
    TileSession& t = *scene.session;
    host::Wall wall = *t.Host().GetProject().Get<host::Wall>(scene.middle);
    benchtiming::TimedHostTable::ResetTotals();
    benchtiming::ResetFaceComputations();
    for (auto _ : state) {
        wall.height = wall.height == 3.0 ? 2.8 : 3.0;
        const Clock::time_point start = Clock::now();
        const host::EditResult changed = t.Host().UserChange(scene.middle, wall);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!changed.Ok()) {
            state.SkipWithError(changed.message.c_str());
            break;
        }
        t.Host().GetUndo().Clear();
        t.Host().GetJournal().Clear();
    }
    const double changes = static_cast<double>(state.iterations());
    const auto& host = benchtiming::TimedHostTable::Totals();
    state.counters["walls"] = static_cast<double>(scene.walls);
    state.counters["computations"] = static_cast<double>(benchtiming::FaceComputations()) / changes;
    state.counters["info3D_calls"] =
        static_cast<double>(host.callsOf[ACAPI::ToIndex(ACAPI::HostOperation::HostGet3DInfo)]) / changes;
    state.counters["host_calls"] = static_cast<double>(host.calls) / changes;
    state.counters["host_call_us"] = static_cast<double>(host.nanoseconds) / changes * 1e-3;
}
// 22 × 22 rooms: 1,012 walls; 70 × 70 rooms: 9,940 walls.
BENCHMARK(BM_ChangeWallWithTiledNeighbours)->Arg(22)->Arg(70)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
