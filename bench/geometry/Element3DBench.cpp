// Moving an element model into a wall's frame (Translate, then RotateZ) and reading it from the host,
// for a model of 1,000 square polygons served by the in-memory host model.
#include <benchmark/benchmark.h>

#include "GS/DebugPrint.hpp"
#include "geometry/KV_Element3D.hpp"
#include "support/Fake3DModel.hpp"
#include "support/ScopedHostTable.hpp"

namespace {

constexpr int PolygonCount = 1000;

// One body of PolygonCount unit squares in the plane y = 0, side by side along x.
Fake3DModel MakeHost()
{
    Fake3DModel host;
    FakeBody body;
    for (int i = 0; i < PolygonCount; ++i) {
        const double x = 2.0 * i;
        body.AddPolygon({{{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 0, 1}, {x, 0, 1}}}, {0, -1, 0});
    }
    host.bodies.Push(body);
    return host;
}

void BM_Element3DTranslateRotateZ(benchmark::State& state)
{
    Fake3DModel host = MakeHost();
    ScopedHostTable table;
    host.Install(table);
    GS::DebugCapture quiet;  // keeps the reading's listing out of the output
    KV_Element3D model(host.guid);
    if (model.GetBodies().IsEmpty() || model.GetBodies()[0].polygons.GetSize() != PolygonCount) {
        state.SkipWithError("the model was not read");
        return;
    }
    for (auto _ : state) {
        model.Translate(-1.5, 0.25, 0.0);
        model.RotateZ(0.001);
        benchmark::DoNotOptimize(model.GetBodies()[0].vertices[0].x);
    }
    state.SetItemsProcessed(state.iterations() * PolygonCount);
}
BENCHMARK(BM_Element3DTranslateRotateZ);

void BM_Element3DRead(benchmark::State& state)
{
    Fake3DModel host = MakeHost();
    ScopedHostTable table;
    host.Install(table);
    GS::DebugCapture quiet;
    for (auto _ : state) {
        KV_Element3D model(host.guid);
        benchmark::DoNotOptimize(model.GetBodies().GetSize());
        state.PauseTiming();
        quiet.Clear();
        host.requests.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PolygonCount);
}
BENCHMARK(BM_Element3DRead);

}  // namespace
