// The user's side of one tile command: choosing the tile part by the first element's type, the Object
// settings dialog, the wall checks, the zoom and the side pick with its rubber line, then tiling every
// element. Also the wall side segments that the side pick and the tile updates share. Host thread only,
// inside the tile command's undoable command (the tile updates: inside element events).
#pragma once

#include "ACAPI/Coord.hpp"
#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/WallRelation.hpp"
#include "GS/Array.hpp"
#include "GS/Types.hpp"

// The two long sides of the wall last picked or updated, in model coordinates. sideA is the outline edge
// that starts at the outline's first corner and runs along the wall; sideB the opposite long edge,
// running the same way.
struct WallSideSegments {
    API_Sector sideA;
    API_Sector sideB;
};

// The process-wide segments: all zero when the add-on is loaded, then the values last stored. Written
// before each side pick and by the tile updates; read by SideRubberLineCallback during the pick. No
// lock: everything that touches them runs on the host's thread, one at a time.
WallSideSegments& CurrentWallSideSegments();

// Stores the side segments of a wall outline's four corners into CurrentWallSideSegments(): with
// a = AngleBetween(referenceVector, c2 − c1), sideA := c1 → c2 and sideB := c4 → c3 when that edge runs
// along the reference line (a < 0.002 or |a − π| < 0.002, radians), else sideA := c1 → c4 and
// sideB := c2 → c3. referenceVector is the wall's end − begin.
void StoreWallSideSegments(const API_Coord& referenceVector, const API_Coord (&corners)[4]);

// The same from a wall relation's outline: only when its first contour is a four-corner ring (ends at
// coordinate 5, coordinates numbered from 1, and the coordinate list holds them). Returns whether the
// segments were stored; otherwise they keep their values. The relation stays the caller's.
bool StoreWallSideSegmentsFromOutline(const API_WallType& wall, const API_WallRelationRecord& relation);

// The side that a click at p picks among segments of the wall begin → end, and the reference segment
// for tiling it, into *segment. dA and dB are p's distances from the lines of sideA and sideB; side A
// wins only when dB > dA (a tie goes to side B). The segment is the picked side clipped to the part that
// faces the other side (ClipProjectionOntoSegment), reversed when the picked side lies right of the
// wall's reference line, judged by its begin point, or, when that point lies on the line (|side| < 1e-4
// in PointSideOfLine's measure), when the opposite side lies left of it. Returns true for side A.
bool PickWallSide(const WallSideSegments& segments, const API_Coord& wallBegin, const API_Coord& wallEnd,
                  const API_Coord& p, API_Sector* segment);

// Runs the interactive placement for elements (walls and slabs, selection order, at least one):
// - the first element's type chooses the tile part (WallTilePartId for a wall, SlabTilePartId for a
//   slab) for all of them; the Object tool is preset to it (SetObjectDefaultsToTilePart). Part not
//   found: message MsgLibraryNotFound, and the run ends.
// - the Object settings dialog opens until the user accepts an object of that part (each other part:
//   message MsgNotATilePart, the dialog again) or cancels (the run ends silently). The accepted
//   Object defaults become the TileTemplate, their parameter list the run's.
// - each wall in turn is checked (both slant angles, cut to four decimals, must equal 1.5707, else
//   MsgSlantedWall; |arc angle| must not exceed 1e-5, else MsgCurvedWall; either ends the run), zoomed
//   to (its reference line's box grown by 3.0 on every side), and its side picked by a click while a
//   rubber line shows the side under the cursor. Cancelling the click ends the run silently.
// - only when every element got its side: TileElementSide for each, in order. Slabs and elements that
//   cannot be read get the zero segment.
// An element list whose first element cannot be read, or is neither a wall nor a slab, ends the run
// silently. The run's parameter list is released on every way out. Nothing is tiled unless the run gets
// through every element.
void TileElementsInteractively(const GS::Array<API_Guid>& elements);

// Presets the Object tool (type 6, 'SYMB') to the library part libIndex: its A and B sizes, its library
// index and its default parameter list; every other setting of the tool stays. When the tool's defaults
// or the part's parameters cannot be read, the tool is left as it was.
void SetObjectDefaultsToTilePart(Int32 libIndex);

// The rubber line of the side pick, handed to HostGetPoint: draws the side of CurrentWallSideSegments()
// nearer the cursor (sideA only when strictly nearer) at the cursor's height, as a thick line.
void SideRubberLineCallback(const API_Coord3D& cursor);

// x·10000 truncated toward zero to a signed 32-bit integer, divided by 10000: 1.23456 → 1.2345,
// −1.23456 → −1.2345. A NaN stays NaN (so it equals nothing); values beyond the 32-bit range saturate at
// ±214748.3647 instead of overflowing.
double RoundTo4Decimals(double x);
