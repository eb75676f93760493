// IO::Name and IO::Location: lexical path handling, no file-system access.
#include "IO/Location.hpp"

namespace IO {

// Handles paths purely as text: a Location is a list of names plus flags for being set and being
// absolute. The constructor resolves empty, "." and ".." parts once, so the other methods work on
// a normalised list. In that list ".." can stand only at the front of a relative path, and
// AppendToLocal keeps this true by accepting valid Names alone. ToUtf8 turns the list back into
// text.
bool Name::IsValid() const
{
    if (text_.empty() || text_ == "." || text_ == "..")
        return false;
    return text_.find('/') == std::string::npos && text_.find('\0') == std::string::npos;
}

// Empty text leaves the location unset. Otherwise "/a/./b//../c" becomes a, c, and "/.." is the
// root.
Location::Location(const std::string& path)
{
    if (path.empty())
        return;
    set_ = true;
    absolute_ = path.front() == '/';
    std::size_t begin = 0;
    // The last name ends at path.size(), which moves begin past the end and stops the loop.
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (!names_.empty() && names_.back() != "..")
                names_.pop_back();
            else if (!absolute_)
                names_.push_back(name);  // a relative path may climb above its start; the root cannot
            continue;
        }
        names_.push_back(name);
    }
}

GSErrCode Location::DeleteLastLocalName()
{
    if (!set_)
        return ErrEmptyLocation;
    // A trailing ".." is no name to remove: dropping it from "../.." would move down a level, not
    // up.
    if (names_.empty() || names_.back() == "..")
        return ErrNoLocalName;
    names_.pop_back();
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (!set_)
        return ErrEmptyLocation;
    if (!name.IsValid())
        return ErrBadLocalName;
    names_.push_back(name.ToUtf8());
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr)
        return ErrBadParameter;
    if (!set_)
        return ErrEmptyLocation;
    if (names_.empty() || names_.back() == "..")
        return ErrNoLocalName;
    *name = Name(names_.back());
    return NoError;
}

std::string Location::ToUtf8() const
{
    if (!set_)
        return std::string();
    // An absolute path gets its slash here, so the loop adds one only between names.
    std::string path = absolute_ ? "/" : "";
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i > 0)
            path += '/';
        path += names_[i];
    }
    // A set relative path without names, such as "a/..", is the start folder; empty text is kept
    // for unset locations.
    if (path.empty())
        path = ".";
    return path;
}

GSErrCode Location::ToPath(GS::UniString* path) const
{
    if (path == nullptr)
        return ErrBadParameter;
    if (!set_) {
        path->Clear();
        return ErrEmptyLocation;
    }
    *path = GS::UniString(ToUtf8());
    return NoError;
}

// Compares whole names, so "/a/bc" is not inside "/a/b". A location counts as inside itself.
bool Location::IsInside(const Location& other) const
{
    if (!set_ || !other.set_ || absolute_ != other.absolute_ || names_.size() < other.names_.size())
        return false;
    for (std::size_t i = 0; i < other.names_.size(); ++i)
        if (names_[i] != other.names_[i])
            return false;
    return true;
}

}  // namespace IO
