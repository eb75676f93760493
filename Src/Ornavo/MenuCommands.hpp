// The commands of the add-on's menu (string list MainMenuStringList): load the object library and
// show the palette, open the user's guide, show the About dialog. Each runs as one undoable step of
// the host. Host thread only, one menu command at a time.
#pragma once

#include "ACAPI/MenuCommand.hpp"
#include "GS/Types.hpp"

// The menu's string list: two title strings, then one string per item (item n is string n + 2).
constexpr Int32 MainMenuStringList = 32700;

// The menu's items, as the host numbers them.
constexpr UInt32 MenuItemLoadLibrary = 1;
constexpr UInt32 MenuItemUserGuide = 2;
constexpr UInt32 MenuItemAbout = 3;

// The About dialog's resource in the add-on's own module, and its items.
constexpr Int16 AboutDialogId = 32501;
constexpr Int16 AboutLogoItem = 1;
constexpr Int16 AboutVersionItem = 2;
constexpr Int16 AboutOkItem = 3;

// The host's handler for the menu: runs the chosen item inside one undoable step named "Ornavo API
// Function" and returns that step's result.
GSErrCode MenuCommandHandler(const API_MenuCommandParams* params);

// Runs the item that params names; numbers without a command do nothing. Always 0.
Int32 DispatchMenuItem(const API_MenuCommandParams& params);

// Creates the palette on first use and shows it.
void ShowOrnavoPalette();

// Opens the user's guide in the user's browser.
void OpenUserGuide();

// Runs the About dialog until the user closes it.
void ShowAboutDialog();

// The About dialog's callback: sets the version text when the dialog opens (whatever its resource
// holds) and closes it on a click of OK. 1 closes the dialog, else 0.
Int16 AboutDialogCallback(Int16 message, Int16 dialogId, Int16 item, Int64 userData, Int64 msgData);
