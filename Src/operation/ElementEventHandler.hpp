// The tile engine's answer to the host's element events: tiles follow their walls and slabs, the
// dependency links (TileLinkFlag::Dependency) follow the walls' connections, and new walls and
// openings are observed. Installed as the element observer and as the new-element handler for walls
// (type 1) and owned elements (type 72). Host thread only, one event at a time, inside the host's call.
#pragma once

#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"
#include "GS/Types.hpp"

// Handles one event of element E (event.header: its type and guid):
// - new (codes 1, 2): a wall: each tiled neighbour is rebuilt (RetileElement) and linked from E with
//   Dependency, in CollectTiledNeighbours order; then E is observed, also without neighbours. An owned
//   element (type 72): its owner (null when E cannot be read) is rebuilt and linked from E with
//   Dependency, and E is observed. Other types: nothing.
// - changed (codes 3, 4), any type: E's dependency links are refreshed to its current tiled neighbours
//   (RefreshDependencyLinks); E's own tiles are updated in place when it carries tiles; then each tiled
//   neighbour is rebuilt and E linked to it (LinkDependency).
// - removed (code 5): E's links in the host's order: at the first one with TileSideA, TileSideB or
//   TileSlab, E's tiles are deleted (once); every Dependency target, before or after that link, is
//   rebuilt; a TileSource link names E's source, whose link to E is removed afterwards, and its
//   neighbour links then looked at (ReleaseNeighbourLinks).
// - update in place (code 12): E's tiles are updated in place.
// - any other code: nothing.
// Always returns 0 (NoError) and reports nothing itself (the update in place may show its alerts). No
// exception leaves it: one that reaches it ends the handling of this event.
GSErrCode ElementEventHandler(const API_ElementEventRecord& event);

// Drops E's dependency links that no longer lead to one of keep (compared as 16 bytes): for each link
// of E, in order, whose flag is exactly Dependency and whose target is not in keep, the target is
// rebuilt (RetileElement) when it still carries tiles, and the link is removed. Links with other flags
// and links to elements in keep stay.
void RefreshDependencyLinks(const API_Guid& element, GS::Array<API_Guid> keep);
