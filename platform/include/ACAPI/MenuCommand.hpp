// Menus: where a registered menu goes, and the record and handler of a chosen menu item.
#pragma once

#include "GS/Types.hpp"

// Where a registered menu appears.
enum API_MenuPosition : UInt32 {
    API_MenuInAddOns = 0,     // its own submenu in the host's add-on menu
    API_MenuInPalettes = 12,  // an item of the host's palette menu
};

struct API_MenuCommandParams {
    Int32 menuResId;   // the string list that made the menu
    UInt32 itemIndex;  // the chosen item, 1 for the first entry after the menu's titles
    UInt32 reserved[4];
};

using API_MenuCommandProc = GSErrCode (*)(const API_MenuCommandParams* params);
