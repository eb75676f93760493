// The host's function table on a grid building: k × k rooms of 4 m, every room side its own wall
// with a window (a door in every third), every wall carrying two tile objects linked both ways.
// Wall-relation queries, 3D component reads and link queries, each through the table as the add-on
// calls it; per query the cost must not grow with the building (1,000 against 10,000 walls).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "GS/Array.hpp"
#include "api/TableCall.hpp"
#include "core/Host.hpp"

namespace {

using namespace host;
using ACAPI::HostOperation;

struct Building {
    explicit Building(int wallCount);
    Host host{28};
    std::vector<API_Guid> walls;
};

Building::Building(int wallCount)
{
    Project& p = host.GetProject();
    int k = 1;
    while (2 * (k + 1) * (k + 2) <= wallCount)
        ++k;
    constexpr double room = 4.0;
    auto add = [&](Vec2 from, Vec2 to) {
        Wall w;
        w.begin = from;
        w.end = to;
        const GS::Guid g = p.AddWall(w).guid;
        walls.push_back(g.ToApiGuid());
        p.AddOpening({g, OpeningKind::Window, 2.6, 1.0, 1.2, 0.9});
        if (walls.size() % 3 == 0)
            p.AddOpening({g, OpeningKind::Door, 1.0, 0.9, 2.1, 0.0});
        for (UInt32 side : {2u, 3u}) {
            ObjectElement tile;
            tile.position = from;
            const GS::Guid t = p.AddObject(tile).guid;
            host.GetLinks().Link(g, t, side);
            host.GetLinks().Link(t, g, 5);
        }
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
    if (!b)
        b = std::make_unique<Building>(wallCount);
    b->host.MakeCurrent();
    return *b;
}

// One wall relation per iteration, read and released, walls in turn (relations cached after the
// first pass, as in a session that keeps asking).
void BM_WallRelationQuery(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    const API_ElemTypeRecord walls{API_WallID, 0, APINULLGuid};
    std::size_t i = 0;
    Int64 items = 0;
    for (auto _ : state) {
        const API_Guid& g = b.walls[i++ % b.walls.size()];
        API_WallRelationRecord rel{};
        CallEntry<HostOperation::HostGetWallRelation>(b.host, &g, &walls, &rel, UInt32{0});
        for (Int32 count : rel.connectionCounts)
            items += count;
        CallEntry<HostOperation::HostDisposeWallRelation>(b.host, &rel);
    }
    benchmark::DoNotOptimize(items);
    state.SetItemsProcessed(static_cast<Int64>(state.iterations()));
    state.counters["walls"] = static_cast<double>(b.walls.size());
}
BENCHMARK(BM_WallRelationQuery)->Arg(1000)->Arg(10000);

// One wall's whole 3D model per iteration, component by component as the element model reads it;
// items are component requests.
void BM_3DComponentRead(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    Int64 components = 0;
    for (auto _ : state) {
        API_ElementHeader head{};
        head.guid = b.walls[i++ % b.walls.size()];
        API_3DInfoRecord info{};
        CallEntry<HostOperation::HostGet3DInfo>(b.host, &head, &info);
        for (Int32 body = info.firstBody; body <= info.lastBody; ++body) {
            API_3DComponentRecord c{};
            c.kind = API_BodyComponent;
            c.index = body;
            if (CallEntry<HostOperation::HostGet3DComponent>(b.host, &c) != NoError)
                continue;
            const API_3DBodyComponent counts = c.body;
            ++components;
            const std::pair<UInt32, Int32> kinds[] = {{API_VertexComponent, counts.vertexCount},
                                                      {API_EdgeComponent, counts.edgeCount},
                                                      {API_NormalComponent, counts.normalCount},
                                                      {API_PolygonEdgeRefComponent, counts.polygonEdgeRefCount},
                                                      {API_PolygonComponent, counts.polygonCount}};
            for (const auto& [kind, count] : kinds)
                for (Int32 k = 1; k <= count; ++k) {
                    API_3DComponentRecord part{};
                    part.kind = kind;
                    part.index = k;
                    CallEntry<HostOperation::HostGet3DComponent>(b.host, &part);
                    ++components;
                }
        }
    }
    state.SetItemsProcessed(components);
    state.counters["walls"] = static_cast<double>(b.walls.size());
}
BENCHMARK(BM_3DComponentRead)->Arg(1000)->Arg(10000);

// One wall's links and each link's flag per iteration; items are link queries.
void BM_LinkQuery(benchmark::State& state)
{
    Building& b = SharedBuilding(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    Int64 queries = 0;
    for (auto _ : state) {
        const API_Guid& g = b.walls[i++ % b.walls.size()];
        GS::Array<API_Guid> linked;
        CallEntry<HostOperation::HostGetLinks>(b.host, &g, &linked);
        ++queries;
        for (const API_Guid& t : linked) {
            UInt32 flags = 0;
            CallEntry<HostOperation::HostGetLinkFlags>(b.host, &g, &t, &flags);
            ++queries;
        }
    }
    state.SetItemsProcessed(queries);
    state.counters["walls"] = static_cast<double>(b.walls.size());
}
BENCHMARK(BM_LinkQuery)->Arg(1000)->Arg(10000);

}  // namespace
