#include "scenario/JsonTree.hpp"

#include <cstring>
#include <unordered_set>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace host::scenario {

const JsonMember* JsonValue::FindMember(const std::string& name) const
{
    for (const JsonMember& m : members)
        if (m.name == name)
            return &m;
    return nullptr;
}

const JsonValue* JsonValue::Find(const std::string& name) const
{
    const JsonMember* m = FindMember(name);
    return m ? &m->value : nullptr;
}

const char* JsonKindName(JsonValue::Kind kind)
{
    switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "a boolean";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    }
    return "?";
}

namespace {

// Line and column of a byte offset; columns count UTF-8 characters (continuation bytes skipped).
// The tree asks for rising offsets while it is built, so each answer continues from the last one and
// a whole file costs one pass, even when it is one long line.
class LineIndex {
public:
    explicit LineIndex(const std::string& text) : text_(text)
    {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n')
                lineStarts_.push_back(i + 1);
    }
    TextPlace At(std::size_t offset) const
    {
        if (offset > text_.size())
            offset = text_.size();
        if (offset < lastOffset_) {
            std::size_t lo = 0, hi = lineStarts_.size();
            while (hi - lo > 1) {
                const std::size_t mid = (lo + hi) / 2;
                (lineStarts_[mid] <= offset ? lo : hi) = mid;
            }
            lastOffset_ = lineStarts_[lo];
            last_ = {static_cast<int>(lo) + 1, 1};
        }
        for (; lastOffset_ < offset; ++lastOffset_) {
            const char c = text_[lastOffset_];
            if (c == '\n')
                last_ = {last_.line + 1, 1};
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++last_.column;
        }
        return last_;
    }

private:
    const std::string& text_;
    std::vector<std::size_t> lineStarts_;
    mutable std::size_t lastOffset_ = 0;
    mutable TextPlace last_{1, 1};
};

// Bounds the nesting before the parser runs: brackets outside strings are counted.
bool CheckNesting(const std::string& text, std::size_t* badOffset)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                *badOffset = i;
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// The text as the reader's input. Not the library's own string stream: the reader parses strings and
// numbers on a local copy of that one and writes the position back only afterwards, so a handler
// would see a stale position. This stream is never copied, so Tell() is always where the reader is.
class PositionStream {
public:
    using Ch = char;
    explicit PositionStream(const char* text) : head_(text), at_(text) {}
    Ch Peek() const { return *at_; }
    Ch Take() { return *at_++; }
    std::size_t Tell() const { return static_cast<std::size_t>(at_ - head_); }
    // Writing is never asked of an input stream that is not parsed in place.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    const char* head_;
    const char* at_;
};

// Builds the tree from the reader's events. The reader has consumed a scalar when it reports it,
// so a scalar's beginning is found by looking back from the stream's position; containers are
// reported with the stream at (iterative parser) or just past (recursive parser) their bracket.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    TreeBuilder(const std::string& text, const PositionStream& stream, const LineIndex& lines)
        : text_(text), stream_(stream), lines_(lines)
    {
    }

    bool Null() { return Scalar(Make(JsonValue::Kind::Null, End() - 4)); }
    bool Bool(bool b)
    {
        JsonValue v = Make(JsonValue::Kind::Bool, End() - (b ? 4 : 5));
        v.boolean = b;
        return Scalar(std::move(v));
    }
    bool Int(int i) { return Integer(i); }
    bool Uint(unsigned u) { return Integer(static_cast<std::int64_t>(u)); }
    bool Int64(std::int64_t i) { return Integer(i); }
    bool Uint64(std::uint64_t u)
    {
        if (u > static_cast<std::uint64_t>(INT64_MAX))
            return Double(static_cast<double>(u));
        return Integer(static_cast<std::int64_t>(u));
    }
    bool Double(double d)
    {
        JsonValue v = Make(JsonValue::Kind::Number, NumberStart());
        v.number = d;
        return Scalar(std::move(v));
    }
    bool String(const char* s, rapidjson::SizeType length, bool)
    {
        JsonValue v = Make(JsonValue::Kind::String, StringStart());
        v.text.assign(s, length);
        return Scalar(std::move(v));
    }
    bool Key(const char* s, rapidjson::SizeType length, bool)
    {
        const std::string name(s, length);
        if (!names_.back().insert(name).second) {
            error_ = "duplicate member \"" + name + "\"";
            errorOffset_ = StringStart();
            return false;
        }
        pendingKey_ = name;
        pendingKeyPlace_ = lines_.At(StringStart());
        return true;
    }
    bool StartObject() { return Open(JsonValue::Kind::Object); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonValue::Kind::Array); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    JsonValue TakeRoot() { return std::move(root_); }
    const std::string& Error() const { return error_; }
    std::size_t ErrorOffset() const { return errorOffset_; }

private:
    std::size_t End() const { return stream_.Tell(); }
    JsonValue Make(JsonValue::Kind kind, std::size_t offset) const
    {
        JsonValue v;
        v.kind = kind;
        v.place = lines_.At(offset);
        return v;
    }
    bool Integer(std::int64_t i)
    {
        JsonValue v = Make(JsonValue::Kind::Number, NumberStart());
        v.number = static_cast<double>(i);
        v.integral = true;
        v.integer = i;
        return Scalar(std::move(v));
    }
    std::size_t NumberStart() const
    {
        std::size_t i = End();
        while (i > 0 && std::strchr("0123456789+-.eE", text_[i - 1]) && text_[i - 1] != '\0')
            --i;
        return i;
    }
    // The opening quote of the string that ends just before the stream's position: the nearest
    // earlier quote not escaped (preceded by an even number of backslashes).
    std::size_t StringStart() const
    {
        std::size_t i = End() - 1;  // the closing quote
        while (i > 0) {
            --i;
            if (text_[i] != '"')
                continue;
            std::size_t slashes = 0;
            while (i >= slashes + 1 && text_[i - slashes - 1] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return i;
        }
        return 0;
    }
    // Appends a value to the open container (or makes it the root); returns where it now lives.
    JsonValue* Attach(JsonValue v)
    {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        JsonValue* parent = stack_.back();
        if (parent->kind == JsonValue::Kind::Array) {
            parent->items.push_back(std::move(v));
            return &parent->items.back();
        }
        parent->members.push_back(JsonMember{std::move(pendingKey_), pendingKeyPlace_, std::move(v)});
        return &parent->members.back().value;
    }
    bool Scalar(JsonValue v)
    {
        Attach(std::move(v));
        return true;
    }
    bool Open(JsonValue::Kind kind)
    {
        std::size_t at = End();
        if (at < text_.size() && text_[at] != '[' && text_[at] != '{' && at > 0)
            --at;
        // Pointers to open containers stay valid: only the innermost one grows while it is open.
        stack_.push_back(Attach(Make(kind, at)));
        names_.emplace_back();
        return true;
    }
    bool Close()
    {
        stack_.pop_back();
        names_.pop_back();
        return true;
    }

    const std::string& text_;
    const PositionStream& stream_;
    const LineIndex& lines_;
    JsonValue root_;
    std::vector<JsonValue*> stack_;
    std::vector<std::unordered_set<std::string>> names_;  // member names of each open container
    std::string pendingKey_;
    TextPlace pendingKeyPlace_;
    std::string error_;
    std::size_t errorOffset_ = 0;
};

}  // namespace

JsonReadResult ReadJson(const std::string& text)
{
    JsonReadResult result;
    const LineIndex lines(text);
    auto fail = [&](std::size_t offset, std::string what) {
        result.ok = false;
        result.errorPlace = lines.At(offset);
        result.error = std::move(what);
        return std::move(result);
    };
    if (text.size() > kMaxJsonBytes)
        return fail(0, "file larger than " + std::to_string(kMaxJsonBytes) + " bytes");
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return fail(nul, "NUL byte in the text");
    std::size_t deep = 0;
    if (!CheckNesting(text, &deep))
        return fail(deep, "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");

    PositionStream stream(text.c_str());
    TreeBuilder builder(text, stream, lines);
    rapidjson::Reader reader;
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;
    const rapidjson::ParseResult parsed = reader.Parse<kFlags>(stream, builder);
    if (!parsed) {
        if (!builder.Error().empty())
            return fail(builder.ErrorOffset(), builder.Error());
        return fail(parsed.Offset(), std::string("invalid JSON: ") + rapidjson::GetParseError_En(parsed.Code()));
    }
    result.ok = true;
    result.root = builder.TakeRoot();
    return result;
}

}  // namespace host::scenario
