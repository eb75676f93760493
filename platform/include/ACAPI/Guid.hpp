// API_Guid: the host's 16-byte identifier of elements and library parts, as a plain record.
#pragma once

#include <cstdint>
#include <cstring>

struct API_Guid {
    std::uint32_t time_low;
    std::uint16_t time_mid;
    std::uint16_t time_hi_and_version;
    std::uint8_t clock_seq_hi_and_reserved;
    std::uint8_t clock_seq_low;
    std::uint8_t node[6];
};
static_assert(sizeof(API_Guid) == 16, "API_Guid is 16 bytes");

inline bool operator==(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator!=(const API_Guid& a, const API_Guid& b) { return !(a == b); }
inline bool operator<(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
