// How many wall-face computations (WallFaceContext::BuildTileRecords calls) the add-on has run; see
// FaceCount.cpp for how they are counted.
#pragma once

#include <cstdint>

namespace benchtiming {

std::uint64_t FaceComputations();
void ResetFaceComputations();

}  // namespace benchtiming
