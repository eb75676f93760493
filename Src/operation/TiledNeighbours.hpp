// Which elements next to a changed element carry tiles, and what happens to the links between a wall
// and its connected walls once a tile has gone from it. Read from the host's links and wall
// relations; no geometry. Host thread only, inside an element notification.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"

// The tiled neighbours of element, and in *hasTiles whether element itself carries tiles (one of its
// own links has TileSideA, TileSideB or TileSlab; asked first, for every type, before the element is
// read):
// - a wall: every wall of its five connection lists (list 1 to 5, item by item) that has at least one
//   link of any flag is gathered, once per occurrence; the gathered walls that carry tiles are the
//   result, in gathered order (a wall in two lists comes twice);
// - an element of type 72: its owner, whether or not the owner carries tiles;
// - any other type, or an element that cannot be read: none.
GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& element, bool* hasTiles);

// Looks at the links between source, from which a tile has just been removed, and its connected
// walls: nothing when source still carries tiles; otherwise, of the links that the connected walls
// with links hold to source, those with TileSideA, TileSideB or TileSlab are removed. A link between
// two walls never carries those, so the dependency links from connected walls stay: they go when
// their wall next changes (RefreshDependencyLinks). Source is not read; without a wall relation (a
// slab) nothing is found.
void ReleaseNeighbourLinks(const API_Guid& source);
