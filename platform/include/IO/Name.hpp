// IO::Name: one local name of a location (a file or folder name, no separator), as the platform's
// file-system layer takes it when a location is extended.
#pragma once

#include <string>

#include "GS/UniString.hpp"

namespace IO {

class Name {
public:
    Name() = default;
    Name(const char* utf8) : text_(utf8 != nullptr ? utf8 : "") {}
    Name(const std::string& utf8) : text_(utf8) {}
    explicit Name(const GS::UniString& text) : text_(text.ToUtf8()) {}

    // A usable local name: not empty, not "." or "..", and without '/' or a zero byte.
    bool IsValid() const;
    bool IsEmpty() const { return text_.empty(); }

    const std::string& ToUtf8() const { return text_; }
    GS::UniString ToString() const { return GS::UniString(text_); }

    bool operator==(const Name& other) const { return text_ == other.text_; }
    bool operator!=(const Name& other) const { return text_ != other.text_; }

private:
    std::string text_;  // UTF-8
};

}  // namespace IO
