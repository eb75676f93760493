// Counts the add-on's face computations without touching its code: the benchmark is linked with the
// linker's --wrap for WallFaceContext::BuildTileRecords, so every call of it from another translation
// unit of the add-on (the side tiling, the updates in place, the rebuilds) reaches this wrapper first.
// The wrapper keeps the member function's calling convention (this first, the result through the
// hidden return pointer, as for a free function of the same signature).
#include "FaceCount.hpp"

#include "tiles/WallFaceContext.hpp"

namespace benchtiming {

namespace {
std::uint64_t gFaceComputations = 0;
}

std::uint64_t FaceComputations() { return gFaceComputations; }
void ResetFaceComputations() { gFaceComputations = 0; }

}  // namespace benchtiming

extern "C" {

GS::Array<TileRecord> __real__ZN15WallFaceContext16BuildTileRecordsEi(WallFaceContext* self, int side);
GS::Array<TileRecord> __wrap__ZN15WallFaceContext16BuildTileRecordsEi(WallFaceContext* self, int side)
{
    ++benchtiming::gFaceComputations;
    return __real__ZN15WallFaceContext16BuildTileRecordsEi(self, side);
}

}  // extern "C"
