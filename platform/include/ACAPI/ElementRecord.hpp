// API_ElementRecord: the host's fixed-size record of one element: the header, then the form of its
// type. Every form is plain data; lengths are model units, angles radians counter-clockwise, heights
// relative to the element's story level unless stated otherwise.
#pragma once

#include <cstddef>

#include "ACAPI/Coord.hpp"
#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

// Type 1. Unflipped, face 1 lies left of the reference line (looking from begin to end) at
// faceDistance and face 0 right of it at thickness − faceDistance; flipped mirrors this.
struct API_WallType {
    API_Coord begin;          // reference line
    API_Coord end;
    double height;            // from the wall's bottom to its top
    double baseOffset;        // the wall's bottom above its story's level
    double thickness;
    double faceDistance;      // distance of face 1 from the reference line
    double firstSlantAngle;   // angle of the wall's faces to the ground; π/2 for a vertical wall
    double secondSlantAngle;
    double arcAngle;          // signed central angle of a curved wall; 0 for a straight one
    bool flipped;
    UChar reserved[7];
};

// Type 8. Its polygon is in its extra data; the counts here give that polygon's size.
struct API_SlabType {
    double level;             // the slab's reference plane above its story's level
    double topOffset;         // its top above the reference plane: level + topOffset is the top's height
    double thickness;         // downwards from the top
    Int32 coordCount;         // polygon coordinates (numbered from 1; the closing repeats included)
    Int32 contourCount;       // outer contour and holes
    Int32 arcCount;
    Int32 reserved;
};

// Type 6: an object of a library part. The tiles are objects.
struct API_ObjectType {
    Int32 libIndex;           // the library part, by the index the host gave it
    UInt32 reserved0;
    API_Coord pos;            // placement point
    double angle;             // rotation about the vertical through pos
    double level;             // height of the object's origin above its story's level
    double a;                 // the part's size along its own x
    double b;                 // and along its own y
    // One-byte option that the tiling add-on clears (false) on wall tiles; the host keeps it as given.
    bool wallTileOption;
    bool mirrored;            // mirrored about the object's own y axis
    UChar reserved1[6];
};

// Type 72: an element owned by another (an opening in a wall). The owner's guid comes right after
// the header.
struct API_OwnedElementType {
    API_Guid owner;
    double width;             // along the owner's reference line
    double height;
    double distanceFromBegin; // the opening's near edge from the owner's reference line begin
    double sillHeight;        // its bottom above the owner's bottom
};

// Type 9. Its polygon is in its extra data.
struct API_RoofType {
    double level;             // height of the pivot line above its story's level
    double thickness;
    double pitch;             // slope of the roof plane
    API_Coord pivotBegin;     // the line on which the roof plane lies at level; it rises to the left
    API_Coord pivotEnd;
    Int32 coordCount;
    Int32 contourCount;
    Int32 arcCount;
    Int32 reserved;
};

// Type 2: a column, a type the tiling add-on does not tile.
struct API_ColumnType {
    API_Coord origin;
    double height;
    double baseOffset;
    double width;
    double depth;
    double angle;
};

constexpr int API_ElementBodySize = 256;

struct API_ElementRecord {
    API_ElementHeader header;
    union {
        UChar bytes[API_ElementBodySize];  // first, so that `API_ElementRecord r = {};` zero-fills it all
        API_WallType wall;
        API_SlabType slab;
        API_ObjectType object;
        API_OwnedElementType owned;
        API_RoofType roof;
        API_ColumnType column;
    };
};

static_assert(sizeof(API_WallType) <= API_ElementBodySize, "every form fits the record");
static_assert(sizeof(API_SlabType) <= API_ElementBodySize, "every form fits the record");
static_assert(sizeof(API_ObjectType) <= API_ElementBodySize, "every form fits the record");
static_assert(sizeof(API_OwnedElementType) <= API_ElementBodySize, "every form fits the record");
static_assert(sizeof(API_RoofType) <= API_ElementBodySize, "every form fits the record");
static_assert(sizeof(API_ColumnType) <= API_ElementBodySize, "every form fits the record");
static_assert(offsetof(API_ElementRecord, owned) == sizeof(API_ElementHeader), "the owner's guid follows the header");
