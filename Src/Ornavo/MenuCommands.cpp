#include "Ornavo/MenuCommands.hpp"

#include "DG/ModalDialog.hpp"
#include "GS/ResModule.hpp"
#include "GS/UniString.hpp"
#include "Ornavo/HostOperations.hpp"
#include "Shell/OpenAddress.hpp"
#include "operation/AddOnVersion.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/OrnavoPalette.hpp"

#ifndef ORNAVO_GUIDE_HOST
#error "ORNAVO_GUIDE_HOST (the user's guide's host name, a string literal) must be defined"
#endif

namespace {

// The undo step's name; the palette's commands use the same.
constexpr const char* UndoText = "Ornavo API Function";

// The user's guide on the maker's web site; the host name is a build setting.
constexpr const char* UserGuideAddress = "https://" ORNAVO_GUIDE_HOST "/ornavo_userguide";

}  // namespace

GSErrCode MenuCommandHandler(const API_MenuCommandParams* params)
{
    DGResetDialogRectangles();
    // A copy, so the command does not depend on the host's record outliving the call; a missing
    // record names no item.
    const API_MenuCommandParams chosen = params != nullptr ? *params : API_MenuCommandParams{};
    return HostRunUndoableCommand(UndoText, [chosen]() -> GSErrCode { return DispatchMenuItem(chosen); });
}

Int32 DispatchMenuItem(const API_MenuCommandParams& params)
{
    switch (params.itemIndex) {
        case MenuItemLoadLibrary:
            // The palette is shown even when the library failed to load: its buttons say so again.
            LoadTileLibrary(false);
            ShowOrnavoPalette();
            break;
        case MenuItemUserGuide:
            OpenUserGuide();
            break;
        case MenuItemAbout:
            ShowAboutDialog();
            break;
        default:
            break;
    }
    return 0;
}

void ShowOrnavoPalette()
{
    CreateOrnavoPalette();
    if (OrnavoPalette* palette = GetOrnavoPalette())
        palette->Show(-32768);
}

void OpenUserGuide()
{
    // Handed to the host's address opener as it stands: no command interpreter sees the address.
    ShellOpenAddress(nullptr, GS::UniString(UserGuideAddress));
}

void ShowAboutDialog()
{
    GSResModule module = InvalidResModule;
    HostGetOwnResModule(&module);
    DGModalDialog(module, AboutDialogId, module, AboutDialogCallback, 0);
}

Int16 AboutDialogCallback(Int16 message, Int16 dialogId, Int16 item, Int64 userData, Int64 msgData)
{
    (void)dialogId;
    (void)userData;
    (void)msgData;
    switch (message) {
        case DG_MSG_INIT: {
            // The add-on's version (the one the update check compares), build 136 of 2024-12-10.
            const GS::UniString version = GS::UniString("Version: ") + AddOnVersionMajorText + "." +
                                          AddOnVersionMinorText + "." + AddOnVersionPatchText + "." + "136" +
                                          " Date: " + "2024-12-10";
            DGSetItemText(AboutDialogId, AboutVersionItem, version);
            return 0;
        }
        case DG_MSG_CLICK:
            return item == AboutOkItem ? 1 : 0;
        default:
            return 0;
    }
}
