// Bringing the tiles that hang on one wall or slab back in line with it after it changed, without
// creating or deleting any tile. Host thread only, inside an element notification.
#pragma once

#include "ACAPI/Guid.hpp"

// Updates every object that source links to (in the host's order, whatever the link's flag) as one of
// its tiles:
// - every tile gets the source's story;
// - a wall source must be vertical and straight: both slant angles cut to four decimals equal 1.5707
//   and |arc angle| ≤ 1e-5, else MsgSlantedWall or MsgCurvedWall is shown as an alert and the pass
//   stops before the tile at hand (tiles changed before stay changed). Each tile's side comes from its
//   kt_bSameDirection; its placement, kt_ values and the wall side segments are recomputed from the
//   wall's current face, and the tile at link position i (counting every link of the source) receives
//   face polygon i mod n of its side (n > 0; with no polygon it keeps its kt_coords). Its level becomes
//   the wall's base offset. A wall whose outline is not a four-corner ring only sets story and level.
// - a slab source: each tile rises with the slab's top and takes the slab's current outline, first
//   vertex and first-edge direction.
// Nothing happens for a source that links to nothing or cannot be read. Host answers are not examined
// beyond that: a tile that cannot be read, or is no object, is skipped.
void UpdateTilesInPlace(const API_Guid& source);
