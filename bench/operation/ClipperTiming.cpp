// The --wrap targets for the Clipper library calls (see ClipperTiming.hpp). The wrapper names are the
// linker's: __wrap_<mangled name> is called in place of the library function, __real_<mangled name> is
// the library function itself; both keep the member function's calling convention (this first).
#include "ClipperTiming.hpp"

#include <clipper.hpp>

#include <chrono>

namespace benchtiming {

namespace {

ClipperTotals gTotals;

template <typename F>
auto Timed(F&& call)
{
    const auto start = std::chrono::steady_clock::now();
    const auto result = call();
    const auto stop = std::chrono::steady_clock::now();
    gTotals.nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
    return result;
}

}  // namespace

const ClipperTotals& ClipperTimes() { return gTotals; }
void ResetClipperTimes() { gTotals = ClipperTotals{}; }

}  // namespace benchtiming

extern "C" {

// bool ClipperLib::ClipperBase::AddPaths(const Paths&, PolyType, bool)
bool __real__ZN10ClipperLib11ClipperBase8AddPathsERKSt6vectorIS1_INS_8IntPointESaIS2_EESaIS4_EENS_8PolyTypeEb(
    ClipperLib::ClipperBase* self, const ClipperLib::Paths& paths, ClipperLib::PolyType type, bool closed);
bool __wrap__ZN10ClipperLib11ClipperBase8AddPathsERKSt6vectorIS1_INS_8IntPointESaIS2_EESaIS4_EENS_8PolyTypeEb(
    ClipperLib::ClipperBase* self, const ClipperLib::Paths& paths, ClipperLib::PolyType type, bool closed)
{
    ++benchtiming::gTotals.addPathsCalls;
    return benchtiming::Timed([&] {
        return __real__ZN10ClipperLib11ClipperBase8AddPathsERKSt6vectorIS1_INS_8IntPointESaIS2_EESaIS4_EENS_8PolyTypeEb(
            self, paths, type, closed);
    });
}

// bool ClipperLib::Clipper::Execute(ClipType, PolyTree&, PolyFillType, PolyFillType)
bool __real__ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERNS_8PolyTreeENS_12PolyFillTypeES4_(
    ClipperLib::Clipper* self, ClipperLib::ClipType type, ClipperLib::PolyTree& tree, ClipperLib::PolyFillType subject,
    ClipperLib::PolyFillType clip);
bool __wrap__ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERNS_8PolyTreeENS_12PolyFillTypeES4_(
    ClipperLib::Clipper* self, ClipperLib::ClipType type, ClipperLib::PolyTree& tree, ClipperLib::PolyFillType subject,
    ClipperLib::PolyFillType clip)
{
    ++benchtiming::gTotals.executeCalls;
    return benchtiming::Timed([&] {
        return __real__ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERNS_8PolyTreeENS_12PolyFillTypeES4_(
            self, type, tree, subject, clip);
    });
}

}  // extern "C"
