// API_Neig: the host's reference to a selected element, with the kind of element part under the
// selection (from which the host tells the element's type).
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

// Kinds of selected element parts.
enum API_NeigID : UInt32 {
    API_NeigNone = 0,
    API_NeigWall = 0x101,
    API_NeigColumn = 0x102,
    API_NeigObject = 0x106,
    API_NeigSlab = 0x108,
    API_NeigRoof = 0x109,
    API_NeigOwned = 0x148,
};

struct API_Neig {
    UInt32 neigID;    // API_NeigID
    Int32 inIndex;    // the part of the element (a polygon point, an edge), 0 for the whole element
    API_Guid guid;    // the element
    UInt32 flags;     // zero
    UInt32 reserved;
};
