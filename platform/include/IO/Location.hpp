// IO::Location: a place in the file system (a file or a folder), held as a lexically normalised
// path: an optional root and a list of local names. The empty location names nothing; it is what a
// default-constructed location holds until it is set. No operation touches the file system (see
// IO/Folder.hpp for the lookups that do).
#pragma once

#include <string>
#include <vector>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "IO/Name.hpp"

namespace IO {

// Error codes of the location operations (the platform's file-system range).
constexpr GSErrCode ErrEmptyLocation = static_cast<GSErrCode>(0x80020001u);   // the location names nothing
constexpr GSErrCode ErrNoLocalName = static_cast<GSErrCode>(0x80020002u);     // nothing left to remove
constexpr GSErrCode ErrBadLocalName = static_cast<GSErrCode>(0x80020003u);    // see Name::IsValid
constexpr GSErrCode ErrBadParameter = static_cast<GSErrCode>(0x80020004u);    // a null out pointer

class Location {
public:
    // The empty location.
    Location() = default;
    // A path: absolute when it starts with '/', otherwise relative. "." and empty names are dropped
    // and ".." removes the name before it (kept at the start of a relative path), so "/a/./b/../c/"
    // and "/a/c" are the same location. An empty text gives the empty location.
    explicit Location(const std::string& utf8Path);
    explicit Location(const char* utf8Path) : Location(std::string(utf8Path != nullptr ? utf8Path : "")) {}
    explicit Location(const GS::UniString& path) : Location(path.ToUtf8()) {}

    bool IsEmpty() const { return !set_; }
    bool IsAbsolute() const { return set_ && absolute_; }
    void Clear() { *this = Location(); }

    // Removes the last local name ("/a/b/f.so" becomes "/a/b"). ErrEmptyLocation, or ErrNoLocalName
    // for a root or a relative path without names; the location stays as it was.
    GSErrCode DeleteLastLocalName();
    // Appends one local name ("/a/b" becomes "/a/b/c"). ErrEmptyLocation or ErrBadLocalName, unchanged.
    GSErrCode AppendToLocal(const Name& name);
    // The last local name into *name. ErrEmptyLocation, ErrNoLocalName or ErrBadParameter.
    GSErrCode GetLastLocalName(Name* name) const;

    // The path as text: "/a/b", "/" for the root, "a/b" or "." for a relative path. ErrEmptyLocation
    // (and *path emptied) for the empty location; ErrBadParameter for a null pointer.
    GSErrCode ToPath(GS::UniString* path) const;
    // The same in UTF-8; "" for the empty location.
    std::string ToUtf8() const;

    // Local names from the root, in order.
    const std::vector<std::string>& LocalNames() const { return names_; }
    // Whether this location is other or lies below it (both non-empty, both absolute or both relative).
    bool IsInside(const Location& other) const;

    // Equal when both are empty, or both name the same normalised path.
    bool operator==(const Location& other) const
    {
        return set_ == other.set_ && absolute_ == other.absolute_ && names_ == other.names_;
    }
    bool operator!=(const Location& other) const { return !(*this == other); }
    bool operator<(const Location& other) const { return ToUtf8() < other.ToUtf8(); }

private:
    bool set_ = false;
    bool absolute_ = false;
    std::vector<std::string> names_;  // UTF-8, each a valid Name
};

}  // namespace IO
