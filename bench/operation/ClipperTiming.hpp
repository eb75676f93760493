// Time spent inside the Clipper library during a benchmark.
//
// How it measures: the benchmark is linked with the linker's --wrap for the two library calls the
// add-on's polygon adapter makes (ClipperBase::AddPaths, which builds the library's edge lists, and
// Clipper::Execute into a PolyTree, which does the set operation). The add-on's references to them
// reach the wrappers in ClipperTiming.cpp, which read std::chrono::steady_clock around the library's
// own function. The adapter's conversion to and from library paths and the PolyTree's teardown are
// not inside them and count as the add-on's own time.
#pragma once

#include <cstdint>

namespace benchtiming {

struct ClipperTotals {
    std::int64_t nanoseconds = 0;
    std::uint64_t addPathsCalls = 0;
    std::uint64_t executeCalls = 0;
};

const ClipperTotals& ClipperTimes();
void ResetClipperTimes();

}  // namespace benchtiming
