// GetAPIErrorName: the host's symbolic name of a host error code, for debug output only.
#pragma once

#include "GS/Types.hpp"

// The name of the code, or "???" for 0 and for every code the host does not name. The text is static:
// the caller neither copies nor frees it.
const char* GetAPIErrorName(GSErrCode code);
