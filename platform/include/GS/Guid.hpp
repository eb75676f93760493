// GS::Guid: the platform's 128-bit identifier, and its conversions to and from API_Guid and text.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "ACAPI/Guid.hpp"
#include "GS/UniString.hpp"

namespace GS {

class Guid {
public:
    Guid() { bytes_.fill(0); }
    explicit Guid(const API_Guid& g);
    // Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (braces optional, any case); a string that
    // is not a GUID gives the null GUID.
    explicit Guid(const std::string& text);

    static Guid Generate();

    bool IsNull() const;
    API_Guid ToApiGuid() const;
    // Upper-case "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
    std::string ToString() const;
    UniString ToUniString() const { return UniString(ToString()); }

    const std::array<unsigned char, 16>& Bytes() const { return bytes_; }
    bool operator==(const Guid& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const Guid& o) const { return bytes_ != o.bytes_; }
    bool operator<(const Guid& o) const { return bytes_ < o.bytes_; }

private:
    std::array<unsigned char, 16> bytes_;
};

struct GuidHash {
    std::size_t operator()(const Guid& g) const;
};

}  // namespace GS

inline API_Guid GSGuid2APIGuid(const GS::Guid& g) { return g.ToApiGuid(); }
inline GS::Guid APIGuid2GSGuid(const API_Guid& g) { return GS::Guid(g); }
