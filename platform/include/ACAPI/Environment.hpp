// API_EnvironmentRecord: what the host hands the describe entry: its own version, and the fields in
// which the add-on names and describes itself.
#pragma once

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

struct API_EnvironmentRecord {
    UInt32 hostInterface;                // the host's interface version (26 or 28)
    UInt32 hostRelease;                  // its release number (26000 or 28000)
    GS::UniString addOnName;             // out: filled by the add-on
    GS::UniString addOnDescription;      // out: filled by the add-on
};

// The describe entry's answer: the add-on can be loaded and wants to be initialised.
constexpr GSErrCode API_AddOnReady = 2;
