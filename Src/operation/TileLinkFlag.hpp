// The flag that the tile engine gives every host element link it makes. The host keeps links with the
// project, so these values are persistent: never renumber them.
#pragma once

#include "GS/Types.hpp"

enum class TileLinkFlag : UInt32 {
    Dependency = 1,  // a connected or hosted element → the tiled element: a change of the source may change its tiles
    TileSideA = 2,   // wall → tile covering the wall's side A
    TileSideB = 3,   // wall → tile covering the wall's side B
    TileSlab = 4,    // slab → tile covering the slab's top
    TileSource = 5,  // tile → the wall or slab it covers (back link of every tile)
};

constexpr UInt32 ToFlagValue(TileLinkFlag flag) { return static_cast<UInt32>(flag); }

// Whether a link with this flag value runs from an element that carries tiles to one of its tiles
// (flags 2, 3 and 4). A flag that could not be read is 0 and carries nothing.
constexpr bool IsTileCarrierFlag(UInt32 flag)
{
    return flag == ToFlagValue(TileLinkFlag::TileSideA) || flag == ToFlagValue(TileLinkFlag::TileSideB) ||
           flag == ToFlagValue(TileLinkFlag::TileSlab);
}
