// The resource module handle: names one module's resources (the add-on's own, or the host's).
#pragma once

#include "GS/Types.hpp"

using GSResModule = Int32;

constexpr GSResModule InvalidResModule = -1;
