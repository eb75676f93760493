// Base integer types and the host error code type shared by the platform, the host and the add-on.
#pragma once

#include <cstdint>

using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UChar = unsigned char;

// A host error code: 0 for success, otherwise one of the APIERR_ values (ACAPI/ErrorCodes.hpp).
using GSErrCode = std::int32_t;
constexpr GSErrCode NoError = 0;
