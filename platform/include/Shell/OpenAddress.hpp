// Opening a web address in the user's default browser. The address is handed, as it stands, to the
// opener that the host application installed (the simulated host records it); no command
// interpreter is involved, so no character of the address can run anything. Host thread only.
#pragma once

#include "ACAPI/Window.hpp"
#include "GS/UniString.hpp"

// Hands address to the opener, with owner (may be null) as the window in front of which a browser
// would be brought. false when no opener is installed or it refused the address; nothing is shown.
bool ShellOpenAddress(API_WindowHandle owner, const GS::UniString& address);

// The opener of the host application: gets the owner window and the address as the add-on passed
// them; its result is ShellOpenAddress's. The host installs it once; nullptr removes it.
using ShellAddressOpener = bool (*)(void* context, API_WindowHandle owner, const GS::UniString& address);
void ShellSetAddressOpener(ShellAddressOpener opener, void* context);
