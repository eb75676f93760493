// API_LibraryPartRecord: a library part as a search asks for it and the host answers. The record's
// layout differs between host interface 26 and 28, so it is selected by the interface version:
// API_LibraryPartRecordOf<26> and API_LibraryPartRecordOf<28>. The fields and their meaning are the
// same in both; 28 puts the location first and doubles the text capacities.
#pragma once

#include "GS/Types.hpp"

namespace IO {
class Location;
}

template <int HostInterface>
struct API_LibraryPartRecordOf;

template <>
struct API_LibraryPartRecordOf<26> {
    Int32 index;             // out: the library index the host gives the part; 0 when not found
    UInt32 typeID;           // out: the part's kind (0: object)
    char uniqueId[128];      // in: "{main guid}-{revision guid}", zero-terminated
    char16_t name[128];      // out: the part's name, zero-terminated UTF-16
    // out: the part's file, made by the host on a search; owned by the caller, who deletes it (even
    // when the search failed) and clears the field.
    IO::Location* location;
    bool isPlaceholder;      // out: the project refers to the part but no loaded library holds it
    bool isEmbedded;         // out: the part is carried by an add-on or the project itself
    UChar reserved[6];
};

template <>
struct API_LibraryPartRecordOf<28> {
    IO::Location* location;  // as in 26
    Int32 index;
    UInt32 typeID;
    bool isPlaceholder;
    bool isEmbedded;
    UChar reserved[6];
    char16_t name[256];
    char uniqueId[256];
};

static_assert(sizeof(API_LibraryPartRecordOf<26>) != sizeof(API_LibraryPartRecordOf<28>),
              "the two interface versions lay the record out differently");
