// The host's window handle: opaque, the owner of the add-on's shell calls and alerts.
#pragma once

using API_WindowHandle = void*;
