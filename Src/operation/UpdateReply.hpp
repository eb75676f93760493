// The update server's reply: one JSON object naming the newest version ({"version": {"major",
// "minor", "patch"}, "update_location", "changelog"}), read into a RapidJSON document whose values
// live in a memory pool of 64 KiB chunks, and the readers of its members.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include <rapidjson/allocators.h>
#include <rapidjson/document.h>
#include <rapidjson/encodings.h>

#include "GS/Types.hpp"
#include "operation/UpdateCheck.hpp"

// RapidJSON's base allocator: the memory pool's chunks and the parser's stack come from the global
// allocator, which in the add-on file is the host's block allocator under the add-on's own name.
class JsonHeapAllocator {
public:
    static const bool kNeedFree = true;
    void* Malloc(std::size_t size) { return size != 0 ? ::operator new(size, std::nothrow) : nullptr; }
    void* Realloc(void* original, std::size_t originalSize, std::size_t newSize)
    {
        if (newSize == 0) {
            Free(original);
            return nullptr;
        }
        void* block = ::operator new(newSize, std::nothrow);
        if (block == nullptr)
            return nullptr;  // the original block stays as it was
        if (original != nullptr)
            std::memcpy(block, original, originalSize < newSize ? originalSize : newSize);
        Free(original);
        return block;
    }
    static void Free(void* block) { ::operator delete(block); }
};

using JsonPoolAllocator = rapidjson::MemoryPoolAllocator<JsonHeapAllocator>;
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, JsonPoolAllocator>;
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, JsonPoolAllocator, JsonHeapAllocator>;

// Bytes of one chunk of the document's memory pool.
constexpr std::size_t JsonPoolChunkSize = 64 * 1024;

// The deepest nesting of arrays and objects a reply may have.
constexpr std::size_t MaxReplyNesting = 64;

// Whether the text's arrays and objects nest at most maxNesting deep. Brackets inside strings do not
// count (a backslash escapes the character after it); the text need not be valid JSON.
bool IsNestingWithin(const std::string& text, std::size_t maxNesting);

// out := the text of value's member name up to its first zero character. false, out unchanged, when
// value is no object, has no such member or the member is no string. The first member of a name counts.
bool GetJsonString(const JsonValue& value, const char* name, std::string* out);

// out := value's member name. false, out unchanged, when value is no object, has no such member or the
// member is no whole number from 0 to 4294967295 (negative, fractional, too large or not a number).
bool GetJsonInt(const JsonValue& value, const char* name, UInt32* out);

// What a reply says against the local version: a reply that is not exactly one JSON object (with
// white space around it at most), or nests deeper than MaxReplyNesting, gives no update. A missing or
// malformed version part counts as 0.
UpdateCheckResult ReadUpdateReply(const std::string& reply, UInt32 localMajor, UInt32 localMinor, UInt32 localPatch);
