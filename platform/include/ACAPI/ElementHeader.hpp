// API_ElementHeader: the head of every element record: the element's type, guid and story.
// Records are plain data; a request that fills one is given a zero-filled record.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

// Element type ids as the host numbers them.
enum API_ElemTypeID : UInt32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_ObjectID = 6,
    API_SlabID = 8,
    API_RoofID = 9,
    API_OwnedElemID = 72,  // an element owned by another (an opening): its record names the owner
};

struct API_ElementHeader {
    UInt32 type;        // API_ElemTypeID
    UInt32 variation;   // 0 for the plain form of the type
    API_Guid guid;
    Int16 floorInd;     // story index
    Int16 layer;
    UInt32 reserved[6]; // zero
};
