// API_ToolboxItemRecord: names one tool of the host's toolbox by the element type it makes.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

struct API_ToolboxItemRecord {
    UInt32 type;       // API_ElemTypeID
    UInt32 variation;  // 0 for the plain form; API_ObjectVariation for the Object tool
    API_Guid classId;  // null for the host's own tools
    UInt32 reserved[4];
};
