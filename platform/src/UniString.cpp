// UTF-8 / UTF-16 conversion and comparison of GS::UniString.
#include "GS/UniString.hpp"

#include <cwctype>

namespace GS {

// Converts between UTF-8 and UTF-16 for GS::UniString, which stores UTF-16 units, and compares
// such strings. Both directions accept malformed input and put U+FFFD in its place, so a
// conversion does not fail but may not restore the original bytes. The UTF-8 constructors and
// ToUtf8 go through these two functions.
std::u16string Utf8ToUtf16(const std::string& s)
{
    std::u16string out;
    // Enough for the whole result: one to three bytes make one unit, and four bytes make two.
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    // The bound check comes first, so a sequence cut off at the end is rejected without reading
    // past it.
    auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // These defaults stand when no branch below matches: one bad byte becomes one U+FFFD and
        // decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
            // Refuses overlong forms: C0 80 would decode to 0, which fits in one byte. The length
            // stays 2, so the pair gives a single U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
            // Also refuses surrogates, which are not characters by themselves: ED A0 80 would give
            // D800.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 leaves F600 here; its upper ten bits, 3D, give D83D and its lower ten, 200,
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate counts only with a low one right after it; D83D DE00 gives back 1F600,
        // and the extra increment skips the second unit.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner is written as U+FFFD, the bytes EF BF BD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

UniString::UniString(const char* utf8) : UniString(utf8 != nullptr ? Utf8ToUtf16(utf8) : std::u16string()) {}
UniString::UniString(const std::string& utf8) : UniString(Utf8ToUtf16(utf8)) {}
UniString::UniString(const char16_t* utf16)
{
    // A null pointer leaves the string empty, as in the UTF-8 constructor.
    if (utf16 != nullptr)
        text_ = utf16;
}

std::string UniString::ToUtf8() const { return Utf16ToUtf8(Units()); }

bool UniString::IsEqual(const UniString& other, bool caseInsensitive) const
{
    if (!caseInsensitive)
        return text_ == other.text_;
    // Case is folded unit by unit, so strings of different length cannot match: "ß" does not equal
    // "SS". Which letters fold depends on the current C locale.
    if (text_.size() != other.text_.size())
        return false;
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (std::towlower(static_cast<wint_t>(text_[i])) != std::towlower(static_cast<wint_t>(other.text_[i])))
            return false;
    return true;
}

}  // namespace GS
