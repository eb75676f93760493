// Names of the host's error codes as a scenario writes them ("APIERR_GENERAL"), and back.
#pragma once

#include <optional>
#include <string>

#include "GS/Types.hpp"

namespace host::scenario {

// The code of an APIERR_ name ("NoError" is 0); none for an unknown name.
std::optional<GSErrCode> ErrorCodeOfName(const std::string& name);
// The name of a code, or its value in hex ("0x81060001") when it has none.
std::string ErrorCodeName(GSErrCode code);

}  // namespace host::scenario
