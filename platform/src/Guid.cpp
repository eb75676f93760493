// GS::Guid: conversions, parsing, printing and generation.
#include "GS/Guid.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>

namespace GS {

// Byte order of an API_Guid's fields in text: time_low, time_mid, time_hi, clock_seq, node, each
// printed most significant byte first; bytes_ keeps the 16 bytes in that printed order.
Guid::Guid(const API_Guid& g)
{
    // Shifts instead of a memory copy make the result independent of the machine's byte order:
    // 0x12345678 is stored as 12 34 56 78.
    bytes_[0] = static_cast<unsigned char>(g.time_low >> 24);
    bytes_[1] = static_cast<unsigned char>(g.time_low >> 16);
    bytes_[2] = static_cast<unsigned char>(g.time_low >> 8);
    bytes_[3] = static_cast<unsigned char>(g.time_low);
    bytes_[4] = static_cast<unsigned char>(g.time_mid >> 8);
    bytes_[5] = static_cast<unsigned char>(g.time_mid);
    bytes_[6] = static_cast<unsigned char>(g.time_hi_and_version >> 8);
    bytes_[7] = static_cast<unsigned char>(g.time_hi_and_version);
    bytes_[8] = g.clock_seq_hi_and_reserved;
    bytes_[9] = g.clock_seq_low;
    std::memcpy(&bytes_[10], g.node, 6);
}

// The exact inverse of the constructor from API_Guid, so a round trip keeps all 16 bytes.
API_Guid Guid::ToApiGuid() const
{
    API_Guid g{};
    // Each byte is widened to UInt32 first; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    g.time_low = (UInt32(bytes_[0]) << 24) | (UInt32(bytes_[1]) << 16) | (UInt32(bytes_[2]) << 8) | UInt32(bytes_[3]);
    g.time_mid = static_cast<UInt16>((bytes_[4] << 8) | bytes_[5]);
    g.time_hi_and_version = static_cast<UInt16>((bytes_[6] << 8) | bytes_[7]);
    g.clock_seq_hi_and_reserved = bytes_[8];
    g.clock_seq_low = bytes_[9];
    std::memcpy(g.node, &bytes_[10], 6);
    return g;
}

// Accepts 36 characters with hyphens at 8, 13, 18 and 23, optionally in braces, with digits of
// either case. Text that fails a check leaves the null Guid and throws nothing, so a caller
// detects failure with IsNull.
Guid::Guid(const std::string& text)
{
    bytes_.fill(0);
    std::string s = text;
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return;
    // Parsed apart from bytes_, so that text which turns bad halfway leaves no partial value.
    std::array<unsigned char, 16> parsed{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '-') {
            ++i;
            continue;
        }
        // Both characters are checked before std::stoi sees them, because it throws on text
        // without digits and would accept a pair with only one.
        if (i + 1 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
            return;
        parsed[b++] = static_cast<unsigned char>(std::stoi(s.substr(i, 2), nullptr, 16));
        i += 2;
    }
    // Extra hyphens pass the loop but leave fewer than 16 bytes, and the value stays null.
    if (b == 16)
        bytes_ = parsed;
}

// Makes a random Guid from one generator, seeded on the first call and shared by later ones.
Guid Guid::Generate()
{
    static std::mt19937_64 generator{std::random_device{}()};
    Guid g;
    // Each 64-bit draw fills eight bytes, so two draws fill the Guid.
    for (std::size_t i = 0; i < 16; i += 8) {
        const UInt64 r = generator();
        for (std::size_t k = 0; k < 8; ++k)
            g.bytes_[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // Sets the version 4 and variant bits of a random UUID: the third printed group starts with 4,
    // the fourth with 8, 9, A or B. The result can therefore never be null.
    g.bytes_[6] = static_cast<unsigned char>((g.bytes_[6] & 0x0F) | 0x40);
    g.bytes_[8] = static_cast<unsigned char>((g.bytes_[8] & 0x3F) | 0x80);
    return g;
}

bool Guid::IsNull() const
{
    for (unsigned char c : bytes_)
        if (c != 0)
            return false;
    return true;
}

std::string Guid::ToString() const
{
    // 32 digits, 4 hyphens and the terminating zero.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes_[0],
                  bytes_[1], bytes_[2], bytes_[3], bytes_[4], bytes_[5], bytes_[6], bytes_[7], bytes_[8], bytes_[9],
                  bytes_[10], bytes_[11], bytes_[12], bytes_[13], bytes_[14], bytes_[15]);
    return buf;
}

std::size_t GuidHash::operator()(const Guid& g) const
{
    // FNV-1a over the 16 bytes.
    std::size_t h = 1469598103934665603ull;
    // The XOR comes before the multiplication, which is what sets FNV-1a apart from FNV-1. Equal
    // Guids hash equally because only the bytes enter.
    for (unsigned char c : g.Bytes()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace GS
