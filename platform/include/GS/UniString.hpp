// GS::UniString: the platform's Unicode string, held as UTF-16 code units as the host's records
// hold text. Converts to and from UTF-8 at the edges. Its storage is always the platform's
// (GS::PlatformAllocator), so a string made by an add-on may be released by the host and the reverse.
#pragma once

#include <cstddef>
#include <string>

#include "GS/PlatformAllocator.hpp"
#include "GS/Types.hpp"

namespace GS {

class UniString {
public:
    // The code units, in storage of the platform.
    using Units16 = std::basic_string<char16_t, std::char_traits<char16_t>, PlatformAllocator<char16_t>>;

    UniString() = default;
    UniString(const char* utf8);
    UniString(const std::string& utf8);
    explicit UniString(const char16_t* utf16);
    explicit UniString(const std::u16string& utf16) : text_(utf16.data(), utf16.size()) {}

    UInt32 GetLength() const { return static_cast<UInt32>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Clear() { text_.clear(); }

    // UTF-16 code units, without terminator; valid until the string changes.
    const char16_t* ToUStr() const { return text_.c_str(); }
    std::u16string Units() const { return std::u16string(text_.data(), text_.size()); }
    std::string ToUtf8() const;

    UniString& Append(const UniString& other)
    {
        text_ += other.text_;
        return *this;
    }
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString operator+(const UniString& other) const
    {
        UniString r(*this);
        r += other;
        return r;
    }

    bool IsEqual(const UniString& other, bool caseInsensitive = false) const;
    bool operator==(const UniString& other) const { return text_ == other.text_; }
    bool operator!=(const UniString& other) const { return text_ != other.text_; }
    bool operator<(const UniString& other) const { return text_ < other.text_; }

    char16_t operator[](UInt32 index) const { return text_[index]; }

private:
    Units16 text_;
};

// UTF-8 <-> UTF-16 conversions used by the platform and the host. Invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

}  // namespace GS
