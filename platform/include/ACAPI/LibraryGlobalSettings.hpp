// API_LibraryGlobalSettings: the project's settings of its library-global objects, one entry per
// object with that object's parameter list. The entry table lives in the record; each entry's list is
// a handle owned by the caller, who releases every non-null one with HostDisposeParameterHandle.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

struct API_LibraryGlobalEntry {
    API_Guid objectGuid;  // the library-global object's guid
    GSHandle params;      // API_AddParType: its settings
};

constexpr int API_LibraryGlobalEntryCapacity = 32;

struct API_LibraryGlobalSettings {
    Int32 entryCount;  // entries in use, from the first; at most API_LibraryGlobalEntryCapacity
    Int32 reserved;
    API_LibraryGlobalEntry entries[API_LibraryGlobalEntryCapacity];
};
