// Covering one picked side of a wall, or the top of a slab, with tile objects: one per face polygon,
// all made from one TileTemplate and one parameter list, placed at the side's origin and linked to the
// element. Host thread only, inside the tile command's undoable command.
#pragma once

#include "ACAPI/Coord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Handle.hpp"
#include "operation/TileObjects.hpp"

// What to tile.
struct SideReference {
    API_Guid element;    // the wall or slab
    API_Sector segment;  // a wall: the directed reference segment on the picked face line, spanning the part
                         // of that side that faces the opposite side, model coordinates; a slab: all zero
};

// Tiles side.segment of a wall, or a slab's top.
// - Wall (type 1): the tiles' angle is the segment's direction and their position the foot of the wall's
//   begin (segment running with the wall, within 0.002 rad of the two atan2 results as they are) or end
//   on the segment; their level the wall's base offset and wallTileOption false. The face flag is the
//   wall's flipped flag when the segment runs with the wall, else its negation; it picks the face (side 0
//   when true) and is written as kt_bSameDirection; kt_wall_length (segment length), kt_wall_height and
//   kt_refside (0) are written into params too, whether or not the face gives polygons. Links: wall →
//   tile with TileSideA when sideIsA, else TileSideB; connected walls → wall (dependencies).
// - Slab (type 8): one tile, its outline the slab's polygon from its first vertex (position) with its
//   first edge along +x (angle), at the slab's level + topOffset, linked with TileSlab; only kt_coords
//   is written.
// - Roof (type 9): nothing is made.
// - Any other type: message MsgUnsupportedElementType as an alert, nothing else.
// A wall, slab or roof that had no link with a non-zero flag before is then observed. An element that
// cannot be read gives nothing at all. tileTemplate is read only (the operation works on a copy); params
// stays the caller's and keeps the kt_ values written.
void TileElementSide(const SideReference& side, const TileTemplate& tileTemplate, GSHandle params, bool sideIsA);
