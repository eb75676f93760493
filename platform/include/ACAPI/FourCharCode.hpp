// Four-character codes: selectors, tool commands and element variations, packed into a 32-bit word
// with the first character in the most significant byte.
#pragma once

#include "GS/Types.hpp"

namespace ACAPI {

constexpr UInt32 FourCharCode(const char (&code)[5])
{
    return (UInt32(UChar(code[0])) << 24) | (UInt32(UChar(code[1])) << 16) | (UInt32(UChar(code[2])) << 8) |
           UInt32(UChar(code[3]));
}

}  // namespace ACAPI
