// Where the host meets the add-on: the two exports (the only symbols the add-on file exports), the
// four entries they hand over, and the two small handlers installed at initialisation.
//
// Caller of everything here: the host, on its own thread, one call at a time. The exports run first
// (GetExportedFuncAddrs, then SetImportedFuncAddrs); the entries after them in the host's order. No
// C++ exception leaves any function of this file: each catches what its code may throw.
#pragma once

#include "ACAPI/AddOnEntryTable.hpp"
#include "ACAPI/Environment.hpp"
#include "ACAPI/HostContext.hpp"
#include "ACAPI/Neig.hpp"
#include "GS/Types.hpp"
#include "Ornavo/MenuCommands.hpp"  // MainMenuStringList: the add-on's menu, handled by MenuCommandHandler

// String lists of the add-on's own resource module read or registered here.
constexpr Int32 AddOnInfoStringList = 32000;    // 1 the add-on's name, 2 its description
constexpr Int32 PaletteMenuStringList = 32710;  // the palette's item in the host's palette menu

// The palette's registration flags: shown in front of the plan, section, 3D and layout windows, dockable.
constexpr UInt32 OrnavoPaletteFlags = 0x97;

// The element types whose new elements the add-on catches: walls, and elements owned by a wall.
constexpr UInt32 CaughtWallType = 1;
constexpr UInt32 CaughtOwnedElementType = 72;

// ---- Exports ----------------------------------------------------------------------------------------

// Fills the host's 120-byte record: zeros, then this build's version word, the four entries and its
// release number. table must not be null (a null table is ignored).
extern "C" __attribute__((visibility("default"))) void GetExportedFuncAddrs(AddOnEntryTable* table);

// Copies the host's whole function table (5,000 bytes for interface 26, 5,144 for 28) from source and
// marks it present; the host keeps source. 0; APIERR_BADPARS for a null source (nothing changes).
extern "C" __attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(const void* source);

// ---- Entries ----------------------------------------------------------------------------------------
// Each answers 0 (describe) or APIERR_GENERAL (the others) without doing anything while the host's
// table is not present.

// DescribeAddOn. API_AddOnReady (2).
GSErrCode DescribeEntry(API_EnvironmentRecord* environment);
// RegisterAddOnMenus. hostArgument is not used.
GSErrCode RegisterMenusEntry(void* hostArgument);
// Stores the context, then InitializeAddOn. hostArgument is not used.
GSErrCode InitializeEntry(API_HostContext context, void* hostArgument);
// ShutdownAddOn, then clears the stored context. hostArgument is not used.
GSErrCode ShutdownEntry(void* hostArgument);

// ---- What the entries run ---------------------------------------------------------------------------

// Reads the name (string 1 of AddOnInfoStringList) and the description (string 2) from the add-on's
// own resource module (HostGetOwnResModule) into the environment record; a string that cannot be
// read stays empty. Returns API_AddOnReady.
GSErrCode DescribeAddOn(API_EnvironmentRecord* environment);

// Registers the add-on's menu (MainMenuStringList, in the add-on menu) and its palette menu item
// (PaletteMenuStringList, in the palette menu; no handler is ever installed for it), whose results
// are not used, then the embedded library; returns the embedded library's registration result.
GSErrCode RegisterAddOnMenus();

// In this order: stay in memory; the menu handler; the element observer; every project event; the
// new-element handler for walls and for owned elements; the selection-change handler; the palette's
// registration, whose result is returned; the texture folder marked as not chosen. Failures of the
// steps before the palette are not reported. The palette object is made on first use, not here.
GSErrCode InitializeAddOn();

// Unregisters the palette (its result is not used); the palette object, if any, stays. Returns 0.
GSErrCode ShutdownAddOn();

// Reads the project information and releases the four objects the record owns; changes nothing
// else. event and param are not used. Returns 0.
GSErrCode ProjectEventHandler(UInt32 event, Int32 param);

// Brings the palette's buttons up to date with the selection when a palette exists; nothing
// otherwise. lastSelected is not used. Returns 0.
GSErrCode SelectionChangeHandler(const API_Neig* lastSelected);
