// Rebuilding the tiles that hang on one wall or slab after something around it changed: like the
// update in place, but each wall side's tiles are kept in step with the number of that side's face
// polygons. Host thread only, inside an element notification.
#pragma once

#include "ACAPI/Guid.hpp"

// Rebuilds source's tiles from its current state:
// - a wall source: only objects linked with TileSideA or TileSideB are its tiles, numbered k = 1, 2, ...
//   within their side in link order (dependency links and the other side's tiles do not count). Each
//   tile's side, placement, kt_ values and the wall side segments are recomputed as in the update in
//   place, and tile k receives face polygon k − 1 of its side (none: it keeps its kt_coords). When the
//   side's first tile finds fewer polygons p than the side has tiles, the tiles after number p are
//   surplus and deleted together when the pass ends. When the side's last tile finds more polygons than
//   the side has tiles, one new tile is made for the side's last polygon, from that tile's record as
//   changed here and its parameter values as they stood before this pass, linked with the side's flag:
//   at most one new tile per side per pass, and a side may so be left without a tile for a polygon in
//   between. A wall whose outline is not a four-corner ring only sets its tiles' story and level.
// - a slab source: every object it links to is a tile, updated as in the update in place.
// No message is shown and the wall is not checked for slant or curvature. Nothing happens for a
// source that links to nothing or cannot be read; other host answers are not examined.
void RetileElement(const API_Guid& source);
