// The host model on a grid building: k × k rooms of 4 m, every room side its own wall (so each
// inner grid point is a node of four walls), one window in every wall and a door in every third.
// Building the project should grow linearly with the wall count; a query should not grow at all.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "model/Project.hpp"

namespace {

using namespace host;

struct Building {
    Project project;
    std::vector<GS::Guid> walls;
};

int RoomsPerSide(int wallCount)
{
    // 2·k·(k + 1) walls for k × k rooms.
    int k = 1;
    while (2 * (k + 1) * (k + 2) <= wallCount)
        ++k;
    return k;
}

void Build(Building& b, int wallCount)
{
    const int k = RoomsPerSide(wallCount);
    constexpr double room = 4.0;
    auto add = [&](Vec2 from, Vec2 to) {
        Wall w;
        w.begin = from;
        w.end = to;
        const GS::Guid g = b.project.AddWall(w).guid;
        b.walls.push_back(g);
        b.project.AddOpening({g, OpeningKind::Window, 2.6, 1.0, 1.2, 0.9});
        if (b.walls.size() % 3 == 0)
            b.project.AddOpening({g, OpeningKind::Door, 1.0, 0.9, 2.1, 0.0});
    };
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j < k; ++j) {
            add({j * room, i * room}, {(j + 1) * room, i * room});
            add({i * room, j * room}, {i * room, (j + 1) * room});
        }
}

Building& SharedBuilding(int wallCount)
{
    static std::map<int, std::unique_ptr<Building>> built;
    auto& b = built[wallCount];
    if (!b) {
        b = std::make_unique<Building>();
        Build(*b, wallCount);
    }
    return *b;
}

void BM_BuildGridBuilding(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::size_t walls = 0;
    for (auto _ : state) {
        auto b = std::make_unique<Building>();
        Build(*b, n);
        walls = b->walls.size();
        benchmark::DoNotOptimize(b->project.ElementCount());
        state.PauseTiming();  // tearing the building down is not building it
        b.reset();
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["perWall_us"] = benchmark::Counter(
        static_cast<double>(walls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildGridBuilding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The relation of a wall just changed: the change invalidates it and its joined walls, the query
// recomputes it from the grid's neighbours.
void BM_ChangeWallThenQueryRelation(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const GS::Guid& g = b.walls[(i += 7919) % b.walls.size()];
        const Wall w = *b.project.Get<Wall>(g);
        b.project.Change(g, w);
        benchmark::DoNotOptimize(b.project.GetWallRelation(g)->List(kJoinedAtEnd).size());
    }
}
BENCHMARK(BM_ChangeWallThenQueryRelation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same walking the walls in creation order, as neighbouring walls of the building were made
// one after another: the work is the same, the memory it touches is near what was touched before.
void BM_ChangeWallThenQueryRelationInOrder(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const GS::Guid& g = b.walls[i++ % b.walls.size()];
        const Wall w = *b.project.Get<Wall>(g);
        b.project.Change(g, w);
        benchmark::DoNotOptimize(b.project.GetWallRelation(g)->List(kJoinedAtEnd).size());
    }
}
BENCHMARK(BM_ChangeWallThenQueryRelationInOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_QueryCachedRelation(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    for (const GS::Guid& g : b.walls)
        b.project.GetWallRelation(g);
    std::size_t i = 0;
    for (auto _ : state) {
        const GS::Guid& g = b.walls[(i += 7919) % b.walls.size()];
        benchmark::DoNotOptimize(b.project.GetWallRelation(g)->outline.coords.size());
    }
}
BENCHMARK(BM_QueryCachedRelation)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

// Reading one wall's body the way the add-on does: the info range, then every component by index.
double ReadBody(const Project& p, const GS::Guid& g)
{
    double sum = 0.0;
    const BodyRange r = p.Get3DInfo(g);
    for (Int32 index = r.first; index <= r.last; ++index) {
        const auto body = p.GetBody(index);
        for (Int32 k = 1; k <= body->VertexCount(); ++k)
            sum += body->Vertex(k)->z;
        for (Int32 k = 1; k <= body->EdgeCount(); ++k)
            sum += body->Edge(k)->begin;
        for (Int32 k = 1; k <= body->NormalCount(); ++k)
            sum += body->Normal(k)->x;
        for (Int32 k = 1; k <= body->EdgeRefCount(); ++k)
            sum += *body->EdgeRef(k);
        for (Int32 k = 1; k <= body->PolygonCount(); ++k)
            sum += body->Polygon(k)->lastEdgeRef;
    }
    return sum;
}

void BM_ReadCachedBody(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    for (const GS::Guid& g : b.walls)
        b.project.GetModel(g);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBody(b.project, b.walls[(i += 7919) % b.walls.size()]));
}
BENCHMARK(BM_ReadCachedBody)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A body rebuilt after a change of its wall: relation and body made afresh, then read.
void BM_ChangeWallThenReadBody(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const GS::Guid& g = b.walls[(i += 7919) % b.walls.size()];
        const Wall w = *b.project.Get<Wall>(g);
        b.project.Change(g, w);
        benchmark::DoNotOptimize(ReadBody(b.project, g));
    }
}
BENCHMARK(BM_ChangeWallThenReadBody)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An undo snapshot of the whole project.
void BM_CopyProject(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Project copy = b.project;
        benchmark::DoNotOptimize(copy.ElementCount());
    }
}
BENCHMARK(BM_CopyProject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
