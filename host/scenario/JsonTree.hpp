// A JSON document read strictly into a small tree that remembers where each value and each member
// name stands in the text, so that a scenario's reader can name the line and column of a mistake.
//
// Reading is bounded: the text may hold at most kMaxJsonBytes bytes and nest arrays and objects at
// most kMaxJsonDepth deep (checked before the parser sees the text, and the parser runs without
// recursion), so a hostile file cannot exhaust the stack. The text must be UTF-8 without NUL bytes;
// duplicate member names are refused; comments, NaN and trailing commas are not JSON and are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host::scenario {

constexpr std::size_t kMaxJsonDepth = 64;
constexpr std::size_t kMaxJsonBytes = 16u << 20;

// A place in the text: 1-based line and column (the column counts characters, not bytes).
struct TextPlace {
    int line = 0;
    int column = 0;
    bool Known() const { return line > 0; }
};

struct JsonMember;

struct JsonValue {
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    TextPlace place;          // where the value begins
    bool boolean = false;
    double number = 0.0;
    bool integral = false;    // a number written without fraction or exponent that fits int64
    std::int64_t integer = 0; // its value when integral
    std::string text;         // a string's UTF-8 contents
    std::vector<JsonValue> items;      // an array's elements
    std::vector<JsonMember> members;   // an object's members, in file order

    // The member of that name, or null.
    const JsonValue* Find(const std::string& name) const;
    const JsonMember* FindMember(const std::string& name) const;
};

struct JsonMember {
    std::string name;
    TextPlace place;  // where the member's name begins
    JsonValue value;
};

const char* JsonKindName(JsonValue::Kind kind);

struct JsonReadResult {
    bool ok = false;
    JsonValue root;
    TextPlace errorPlace;
    std::string error;  // what was wrong, e.g. "nesting deeper than 64 levels"
};

JsonReadResult ReadJson(const std::string& text);

}  // namespace host::scenario
