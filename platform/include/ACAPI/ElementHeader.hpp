// API_ElementHeader: the head of every element record: the element's type, guid and story.
// Records are plain data; a request that fills one is given a zero-filled record.
#pragma once

#include "ACAPI/FourCharCode.hpp"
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

// Variations of a type; 0 is the plain form. The Object tool's objects are 'SYMB'.
constexpr UInt32 API_PlainVariation = 0;
constexpr UInt32 API_ObjectVariation = ACAPI::FourCharCode("SYMB");

struct API_ElementHeader {
    UInt32 type;        // API_ElemTypeID
    UInt32 variation;   // 0 for the plain form of the type
    API_Guid guid;
    Int16 floorInd;     // story index
    Int16 layer;
    // Objects only: 1 marks a tile lying on a slab's top (the tiling add-on sets it on slab tiles);
    // 0 otherwise. The host keeps it with the element.
    UChar slabTileOption;
    UChar reservedBytes[3];  // zero
    UInt32 reserved[6];      // zero
};
static_assert(sizeof(API_ElementHeader) == 56, "the header is 56 bytes, so a form starts right after it");

// Names an element type, as the type-name query, the wall relation and the tool defaults take it.
struct API_ElemTypeRecord {
    UInt32 type;       // API_ElemTypeID
    UInt32 variation;  // 0 for the plain form
    API_Guid classId;  // null for the host's own types
};
