// The host context: an opaque pointer the host passes with the initialise entry and expects back as
// the first argument of every host operation that takes one.
#pragma once

struct API_HostContextTag;
using API_HostContext = API_HostContextTag*;
