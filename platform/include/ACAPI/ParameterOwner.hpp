// Parameter sessions: the owner whose actual parameters are opened (an element or a library part),
// and the record in which the host hands them out.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

struct API_ParameterOwnerRecord {
    Int32 libIndex;    // a library part's defaults; 0 when an element owns the parameters
    UInt32 typeID;     // the element's type (API_ElemTypeID)
    UInt32 variation;  // 0 for the plain form
    API_Guid guid;     // the element
};

// Out record of the actual-parameters request. params is the caller's: a copy of the open session's
// list, released with HostDisposeParameterHandle.
struct API_ActualParametersRecord {
    double a;
    double b;
    GSHandle params;  // API_AddParType
};

// Flag of the parameter-script run: the element has just been created, so its part's script fills
// the values that derive from others.
constexpr UInt32 API_ScriptRunAfterCreation = 0x10000000;
