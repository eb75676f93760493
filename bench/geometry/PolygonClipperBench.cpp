// Union and difference of face polygon sets shaped like a row of wall faces: rectangles that overlap
// their neighbours, each with a window hole; the difference takes away a band of abutting strips that
// crosses every face. Each iteration builds its own clipper, as the face computation does.
#include <benchmark/benchmark.h>

#include "geometry/KV_PolygonClipper.hpp"

namespace {

constexpr double kPitch = 4.0;       // start of one face to the start of the next, model units
constexpr double kFaceLength = 5.0;  // so neighbours overlap by 1
constexpr double kFaceHeight = 3.0;

// The closed rectangle [x0, x1] × [z0, z1] in the x-z plane.
KV_Contour Rectangle(double x0, double z0, double x1, double z1)
{
    KV_Contour ring;
    ring.Push(KV_Vertex3D(x0, 0.0, z0));
    ring.Push(KV_Vertex3D(x0, 0.0, z1));
    ring.Push(KV_Vertex3D(x1, 0.0, z1));
    ring.Push(KV_Vertex3D(x1, 0.0, z0));
    ring.Push(KV_Vertex3D(x0, 0.0, z0));
    return ring;
}

GS::Array<KV_ContourPolygon> FacesInARow(int count)
{
    GS::Array<KV_ContourPolygon> faces;
    for (int i = 0; i < count; ++i) {
        const double x = i * kPitch;
        KV_ContourPolygon face;
        face.Push(Rectangle(x, 0.0, x + kFaceLength, kFaceHeight));
        face.Push(Rectangle(x + 1.5, 1.0, x + 3.0, 2.2));  // the window, clear of both overlaps
        faces.Push(face);
    }
    return faces;
}

// Strips that abut one another (each shares its side edges with its neighbours) across the faces' tops.
GS::Array<KV_ContourPolygon> AbuttingStrips(int count)
{
    GS::Array<KV_ContourPolygon> strips;
    for (int i = 0; i < count; ++i) {
        KV_ContourPolygon strip;
        strip.Push(Rectangle(i * kPitch, 2.5, (i + 1) * kPitch, kFaceHeight + 0.5));
        strips.Push(strip);
    }
    return strips;
}

// Both operations leave one outline with every window as its hole; anything else means the benchmark
// measures the wrong work.
bool IsOneOutlineWithWindows(const GS::Array<KV_ContourPolygon>& result, int count)
{
    return result.GetSize() == 1 && result[0].GetSize() == static_cast<UInt32>(count) + 1;
}

void BM_ClipperUnion(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const GS::Array<KV_ContourPolygon> faces = FacesInARow(count);
    if (!IsOneOutlineWithWindows(KV_PolygonClipper(faces).Union(), count)) {
        state.SkipWithError("unexpected union result");
        return;
    }
    for (auto _ : state) {
        KV_PolygonClipper clipper(faces);
        GS::Array<KV_ContourPolygon> result = clipper.Union();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ClipperDifference(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const GS::Array<KV_ContourPolygon> faces = FacesInARow(count);
    const GS::Array<KV_ContourPolygon> strips = AbuttingStrips(count);
    KV_PolygonClipper check(faces);
    check.SetClipPolygons(strips);
    if (!IsOneOutlineWithWindows(check.Difference(), count)) {
        state.SkipWithError("unexpected difference result");
        return;
    }
    for (auto _ : state) {
        KV_PolygonClipper clipper(faces);
        clipper.SetClipPolygons(strips);
        GS::Array<KV_ContourPolygon> result = clipper.Difference();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ClipperUnion)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipperDifference)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
