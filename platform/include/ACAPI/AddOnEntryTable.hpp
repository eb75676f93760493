// AddOnEntryTable: the 120-byte record that the host passes to the add-on's export
// GetExportedFuncAddrs and the add-on fills with its interface version, its four entries and its
// release number. Host and add-on both build against this one definition. All fields little-endian;
// every byte not named below is zero.
//
//   offset  width  content
//   0       4      interface version word: (major interface number << 16) | 1
//   4       4      zero
//   8       8      describe entry
//   16      8      register-menus entry
//   24      8      initialise entry
//   32      8      shut-down entry
//   40      4      release number: major interface number · 1000
//   44      76     zero
#pragma once

#include <cstddef>

#include "ACAPI/Environment.hpp"
#include "ACAPI/HostContext.hpp"
#include "GS/Types.hpp"

// The four entries, called by the host on its thread: describe, register menus, initialise, and at
// unload shut down (the host's order). None may let an exception escape.
// describe: the add-on names itself in *environment; API_AddOnReady (2) when it can be loaded.
using AddOnDescribeProc = GSErrCode (*)(API_EnvironmentRecord* environment);
// register menus: hostArgument is reserved (null). 0 or the error that refuses the load.
using AddOnRegisterMenusProc = GSErrCode (*)(void* hostArgument);
// initialise: the context that the add-on passes back with every host operation; hostArgument is
// reserved (null). 0 or the error that refuses the load.
using AddOnInitializeProc = GSErrCode (*)(API_HostContext context, void* hostArgument);
// shut down: hostArgument is reserved (null). The result is informational.
using AddOnShutdownProc = GSErrCode (*)(void* hostArgument);

struct AddOnEntryTable {
    UInt32 versionWord;
    UInt32 reserved0;
    AddOnDescribeProc describe;
    AddOnRegisterMenusProc registerMenus;
    AddOnInitializeProc initialize;
    AddOnShutdownProc shutdown;
    UInt32 release;
    UChar reserved1[76];
};

static_assert(sizeof(AddOnEntryTable) == 120, "the entry table is 120 bytes");
static_assert(offsetof(AddOnEntryTable, reserved0) == 4, "zero at bytes 4 to 7");
static_assert(offsetof(AddOnEntryTable, describe) == 8, "entry addresses from byte 8");
static_assert(offsetof(AddOnEntryTable, registerMenus) == 16, "the register-menus entry at byte 16");
static_assert(offsetof(AddOnEntryTable, initialize) == 24, "the initialise entry at byte 24");
static_assert(offsetof(AddOnEntryTable, shutdown) == 32, "the shut-down entry at byte 32");
static_assert(offsetof(AddOnEntryTable, release) == 40, "the release number at byte 40");
static_assert(offsetof(AddOnEntryTable, reserved1) == 44, "zero from byte 44");

// The two exports that every add-on file has, by these exact (unmangled) names.
// GetExportedFuncAddrs: fills *table (all 120 bytes). SetImportedFuncAddrs: source points to the
// host's function table (ACAPI::GetHostTableByteSize bytes), which the add-on copies; 0 on success.
using GetExportedFuncAddrsProc = void (*)(AddOnEntryTable* table);
using SetImportedFuncAddrsProc = GSErrCode (*)(const void* source);

namespace ACAPI {

constexpr const char* GetExportedFuncAddrsName = "GetExportedFuncAddrs";
constexpr const char* SetImportedFuncAddrsName = "SetImportedFuncAddrs";

constexpr UInt32 EntryTableVersionWord(int hostInterface) { return (UInt32(hostInterface) << 16) | 1u; }
constexpr UInt32 EntryTableRelease(int hostInterface) { return UInt32(hostInterface) * 1000u; }

static_assert(EntryTableVersionWord(26) == 0x001A0001u && EntryTableVersionWord(28) == 0x001C0001u,
              "version words of the supported interfaces");
static_assert(EntryTableRelease(26) == 26000u && EntryTableRelease(28) == 28000u,
              "release numbers of the supported interfaces");

// The interface version (26 or 28) that a version word names; 0 for a word no host serves.
constexpr int HostInterfaceOfVersionWord(UInt32 word)
{
    return word == EntryTableVersionWord(26) ? 26 : word == EntryTableVersionWord(28) ? 28 : 0;
}

}  // namespace ACAPI
