// The selection summary, and the handler the host calls after the selection changes.
#pragma once

#include "ACAPI/Neig.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

enum API_SelectionKind : UInt32 {
    API_SelectionEmpty = 0,
    API_SelectionElements = 1,  // elements picked one by one
    API_SelectionMarquee = 2,   // an area: its polygon is in marquee
};

struct API_SelectionInfo {
    UInt32 kind;          // API_SelectionKind
    Int32 selectedCount;  // selected elements, editable or not
    Int32 lockedCount;    // of them, those that cannot be edited
    Int32 reserved;
    // The marquee's polygon (API_Coord, numbered from 1) when kind is marquee, else null. The caller's;
    // released with BMKillHandle.
    GSHandle marquee;
};

// Called by the host after the selection changed; lastSelected is the element selected last, null
// when the selection is empty.
using API_SelectionChangeHandlerProc = GSErrCode (*)(const API_Neig* lastSelected);
