// API_ElementExtraData: the variable-length parts of an element, each a handle: the polygon of a slab
// or roof, and the parameter list of an object. The caller owns every handle it holds and releases
// them all with HostDisposeElementExtraData; a request for parts is given a zero-filled record, so a
// part that is not there stays a null handle.
#pragma once

#include "ACAPI/Coord.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

// Which parts a request asks for (bits of its mask).
constexpr UInt32 API_ExtraPolygon = 0x00001;      // coords, contourEnds, arcs
constexpr UInt32 API_ExtraParameters = 0x00004;   // params
constexpr UInt32 API_ExtraVertexIds = 0x40000;    // vertexIds
constexpr UInt32 API_ExtraContourIds = 0x80000;   // contourIds

// An arc of a polygon edge: the edge from coordinate begIndex to endIndex bulges by the signed central
// angle (positive counter-clockwise).
struct API_PolygonArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};
static_assert(sizeof(API_PolygonArc) == 16, "arcs are counted by 16-byte entries");

struct API_ElementExtraData {
    // The polygon. Coordinates are numbered from 1 (entry 0 unused); every contour repeats its first
    // coordinate as its last. contourEnds holds Int32: entry 0 is 0 and entry k the number of the last
    // coordinate of contour k; contour 1 is the outer one, the others holes. The number of contours is
    // the entry count − 1.
    GSHandle coords;       // API_Coord
    GSHandle contourEnds;  // Int32
    GSHandle arcs;         // API_PolygonArc
    GSHandle vertexIds;    // UInt32 per coordinate, same numbering: ids that stay with a vertex across edits
    GSHandle contourIds;   // UInt32 per contour end entry
    GSHandle params;       // API_AddParType: an object's parameter list
};
