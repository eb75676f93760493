// What an accepted tool settings dialog leaves behind: the scripted user's changes (another library
// part, sizes, parameter values) applied to the tool's defaults held by the host's libraries.
#pragma once

#include <string>

#include "ACAPI/ToolboxItem.hpp"
#include "GS/Types.hpp"
#include "user/ScriptedUser.hpp"

namespace host {

class Host;

// Whether the host has a settings dialog for the tool: NoError, or the libraries' answer for a tool
// it does not have (APIERR_BADELEMENTTYPE, APIERR_BADPARS).
GSErrCode CheckToolHasSettings(const Host& host, const API_ToolboxItemRecord& tool);

// Applies an accepted answer to the tool's defaults, all or nothing. Choosing a part presets the
// Object tool to it (its index, A, B and default parameters, as the dialog does when another object
// is picked); then the sizes and the parameter values given replace those. Failure, with *message
// saying why and the defaults unchanged: APIERR_BADPARS for a part, size or parameter given to a tool
// other than the Object tool, an unknown parameter name, or a value that does not fit the
// parameter's type; APIERR_BADNAME for a part the libraries do not hold.
GSErrCode ApplyToolSettings(Host& host, const API_ToolboxItemRecord& tool, const ToolSettingsAnswer& answer,
                            std::string* message);

}  // namespace host
