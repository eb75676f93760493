// API_AddParType: one parameter of a library part or an object, the entry of a parameter list (a
// handle of these records, counted by its size). A single value lives in the record; an array's
// values live in its array handle, which belongs to the list and goes with it.
#pragma once

#include "GS/Handle.hpp"
#include "GS/Types.hpp"

enum API_AddParID : UInt32 {
    API_ParReal = 1,
    API_ParInteger = 2,
    API_ParBoolean = 3,
    API_ParLength = 4,
    API_ParAngle = 5,
    API_ParString = 6,
};

constexpr int API_AddParNameCapacity = 32;   // bytes, terminator included
constexpr int API_AddParTextCapacity = 256;  // UTF-16 code units, terminator included

struct API_AddParType {
    char name[API_AddParNameCapacity];       // zero-terminated; matched byte for byte
    UInt32 typeID;                            // API_AddParID
    UInt32 flags;                             // zero
    Int32 dim1;                               // rows of an array; 0 for a single value
    Int32 dim2;                               // columns of an array; 0 for a single value
    double number;                            // a single numeric (or boolean 0/1) value
    char16_t text[API_AddParTextCapacity];    // a single string value, zero-terminated UTF-16
    // An array: dim1·dim2 doubles row by row; for a string array, dim1·dim2 zero-terminated UTF-16 texts
    // one after the other. Null for a single value.
    GSHandle array;
};
