// The update check as the library loading runs it: the alert that offers a newer version and the
// browser that opens its location.
#include <cstdlib>

#include "ACAPI/Window.hpp"
#include "DG/Alert.hpp"
#include "GS/ResModule.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "Shell/OpenAddress.hpp"
#include "operation/AddOnVersion.hpp"
#include "operation/Messages.hpp"
#include "operation/UpdateCheck.hpp"

#ifndef ORNAVO_UPDATE_HOST
#error "ORNAVO_UPDATE_HOST (the update server's host name) is a setting of the build"
#endif

namespace {

// Indexes of the update alert's texts in OrnavoMessageListId.
constexpr Int32 UpdateAlertTitle = 24;
constexpr Int32 UpdateAlertText = 25;
constexpr Int32 UpdateAlertUpdateButton = 26;
constexpr Int32 UpdateAlertCancelButton = 27;

UInt32 VersionNumber(const char* decimal)
{
    return static_cast<UInt32>(std::strtoul(decimal, nullptr, 10));
}

GS::UniString UpdateAlertString(Int32 index, GSResModule module)
{
    GS::UniString text;
    RSGetIndString_ParamAdapter(&text, OrnavoMessageListId, index, module);
    return text;
}

}  // namespace

void CheckForUpdateCommand()
{
    UpdateChecker& checker = GetUpdateChecker();
    checker.Setup(UpdateEndpointUrl(ORNAVO_UPDATE_HOST), VersionNumber(AddOnVersionMajorText),
                  VersionNumber(AddOnVersionMinorText), VersionNumber(AddOnVersionPatchText));
    const UpdateCheckResult result = checker.Check();
    if (!result.updateAvailable)
        return;

    GSResModule module = InvalidResModule;
    HostGetOwnResModule(&module);
    const Int16 answer = DGAlert(DG::DG_WARNING, UpdateAlertString(UpdateAlertTitle, module),
                                 UpdateAlertString(UpdateAlertText, module), GS::UniString(),
                                 UpdateAlertString(UpdateAlertUpdateButton, module),
                                 UpdateAlertString(UpdateAlertCancelButton, module), GS::UniString());
    if (answer == 1 && IsWebAddress(result.updateLocation))
        OpenUrl(GS::UniString(result.updateLocation));
}

void OpenUrl(const GS::UniString& address)
{
    API_WindowHandle owner = nullptr;
    if (HostGetMainWindow(&owner) != NoError)
        owner = nullptr;
    // Handed to the host's opener as it stands: no command interpreter sees it.
    ShellOpenAddress(owner, address);
}
