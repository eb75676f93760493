// Palettes: the record with which the add-on registers a modeless palette, the control messages the
// host sends it and the callback that receives them.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

enum API_PaletteMessageID : Int32 {
    API_PaletteClose = 1,         // hide and destroy it
    API_PaletteHide = 2,
    API_PaletteShow = 3,          // show it if it exists and is hidden
    API_PaletteDisableItems = 4,  // a modal state begins
    API_PaletteEnableItems = 5,   // the modal state ends
    API_PaletteOpen = 6,          // make it if needed and show it
    API_PaletteIsVisible = 7,     // param points to a bool that receives the answer
};

// Windows in front of which the palette is shown, and its behaviour (bits of flags).
constexpr UInt32 API_PaletteInPlan = 0x01;
constexpr UInt32 API_PaletteInSection = 0x02;
constexpr UInt32 API_PaletteIn3D = 0x04;
constexpr UInt32 API_PaletteInDetail = 0x08;
constexpr UInt32 API_PaletteInLayout = 0x10;
constexpr UInt32 API_PaletteInText = 0x20;
constexpr UInt32 API_PaletteInList = 0x40;
constexpr UInt32 API_PaletteDockable = 0x80;

using API_PaletteControlProc = GSErrCode (*)(Int32 referenceId, Int32 message, void* param);

struct API_PaletteRegistration {
    UInt32 referenceId;               // the add-on's own number for the palette; the callback gets it back
    UInt32 reserved0;
    API_PaletteControlProc callback;
    UInt32 flags;
    API_Guid guid;                    // the palette's guid (the host keeps its place and size under it)
    UInt32 reserved1;
};
