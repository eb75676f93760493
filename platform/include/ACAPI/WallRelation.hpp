// API_WallRelationRecord: a wall's outline in plan and the walls joined to it, as the host's joints
// make them. Every handle belongs to the caller, who releases the record with HostDisposeWallRelation.
#pragma once

#include "ACAPI/Coord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

// One item of a connection list.
struct API_WallConnectionItem {
    API_Guid guid;       // the connected wall
    Int32 connectedEnd;  // which end of the connected wall takes part: 1 begin, 2 end, 0 neither (crossing)
    Int32 reserved;      // zero
};
static_assert(sizeof(API_WallConnectionItem) == 24, "connection items are 24 bytes");

// The five connection lists, in their fixed order.
enum API_WallConnectionList : int {
    API_ConnectedAtBegin = 0,  // walls joined at this wall's begin
    API_ConnectedAtEnd = 1,    // walls joined at its end
    API_EndsOnSide = 2,        // walls whose end meets this wall's side
    API_Crossing = 3,          // walls that cross it
    API_StopsAgainst = 4,      // walls against whose side one of this wall's ends stops
    API_WallConnectionListCount = 5,
};

struct API_WallRelationRecord {
    // The outline: coordinates numbered from 1, contour ends as in API_ElementExtraData; a plain wall's
    // outline is one contour of 4 corners with the first repeated (contour end 5).
    GSHandle coords;       // API_Coord
    GSHandle contourEnds;  // Int32
    GSHandle connections[API_WallConnectionListCount];  // API_WallConnectionItem; null when empty
    Int32 connectionCounts[API_WallConnectionListCount];  // items in each list, same order
};
