// The tile engine's persistent model in the host's project: tile objects made from a TileTemplate,
// their kt_coords outline, and the element links (TileLinkFlag) that tie tiles to the walls and slabs
// they cover and connected walls to the walls whose tiles they affect.
//
// Observer rule: an element is observed (HostAttachElementObserver, flags 0) when it first becomes the
// source of a link with a non-zero flag. TileElementSide observes the tiled element when it had no such
// link before; LinkDependency observes the dependency's source when it had none. CreateTileObject
// observes nothing, so tiles themselves are not observed.
//
// Host thread only, inside the tile command's undoable command or an element event. Nothing here is
// shown to the user; link queries that fail count as no links, flags that cannot be read as 0.
#pragma once

#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "operation/TileLinkFlag.hpp"

class TilePolygon;

// The settings from which tiles are made: a whole object element record (header and API_ObjectType
// form), as the Object tool's defaults give it after the user accepted a tile part, or as an existing
// tile's record when a side gets one more tile. It carries the tile part's library index, A and B sizes
// and every other setting of the object form, and the header's options (slabTileOption among them).
// CreateTileObject uses the header's variation, layer and options and the whole object form; it never
// uses the header's guid or story, and always makes an object (type 6). Callers change only angle,
// level, pos and, for wall tiles, wallTileOption of their own copy.
using TileTemplate = API_ElementRecord;

// Creates one tile object and its two links: source → tile with flag, tile → source with
// TileLinkFlag::TileSource. The record is made from tileTemplate (see TileTemplate) with story as its
// story index; for TileLinkFlag::TileSlab its header's slabTileOption is set to 1, else it keeps the
// template's. The outline goes into kt_coords of params first (WriteCoordsParameter), then the host
// copies the list into the new object and its parameter script runs once. params is borrowed: it stays
// the caller's, still valid afterwards, with kt_coords holding polygon. The host's answers are not
// examined: every step runs whatever the host says.
void CreateTileObject(const API_Guid& source, Int16 story, const TileTemplate& tileTemplate, GSHandle params,
                      const TilePolygon& polygon, TileLinkFlag flag);

// Writes polygon into every kt_coords entry of extra.params: rows × 3 with rows = (outline points + 1)
// + Σ over holes (hole points + 1). Each ring gives one row (0, x, y) per point in order, then a
// closing row (−1, x, y) with its first point, whether or not the ring already repeats it; the outline
// first, then the holes in order. Coordinates are the polygon's own (the tile's frame). A ring without
// points gives no row.
void WriteCoordsParameter(const TilePolygon& polygon, API_ElementExtraData& extra);

// The elements that element links to, in the host's order; empty when the request fails.
GS::Array<API_Guid> GetElementLinks(const API_Guid& element);

// The flag of the link from → to; 0 when it cannot be read.
UInt32 GetElementLinkFlag(const API_Guid& from, const API_Guid& to);

// True when at least one link from element has a non-zero flag (any TileLinkFlag). Asks the flags in
// link order and stops at the first non-zero one.
bool HasElementLinks(const API_Guid& element);

// Makes the link from → to with TileLinkFlag::Dependency unless a link from → to exists already (with
// any flag): then nothing changes. Before linking, from is observed when none of its links has a
// non-zero flag.
void LinkDependency(const API_Guid& from, const API_Guid& to);

// Deletes, with one HostDeleteElements call, every element that element links to with flag TileSideA,
// TileSideB or TileSlab, in link order; no call when there is none. Dependency and TileSource links are
// not followed.
void DeleteTilesOfElement(const API_Guid& element);
