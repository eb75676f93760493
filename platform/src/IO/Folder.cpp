// File-system lookups for IO::Location, over std::filesystem.
#include "IO/Folder.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace IO {

namespace fs = std::filesystem;

namespace {

// Answers file-system questions about Locations and reads files, turning each Location into a
// std::filesystem path through its UTF-8 text. Exists, IsFolder and IsFile reduce every lookup
// error to false. ListFolder and ReadFile call them first, so that a missing path and one of the
// wrong kind get different error codes.
fs::path ToFsPath(const Location& location) { return fs::path(location.ToUtf8()); }

}  // namespace

bool Exists(const Location& location)
{
    // Passing an error_code picks the overload that reports failures such as a denied access
    // through ec instead of throwing.
    std::error_code ec;
    return !location.IsEmpty() && fs::exists(ToFsPath(location), ec);
}

bool IsFolder(const Location& location)
{
    std::error_code ec;
    return !location.IsEmpty() && fs::is_directory(ToFsPath(location), ec);
}

bool IsFile(const Location& location)
{
    std::error_code ec;
    return !location.IsEmpty() && fs::is_regular_file(ToFsPath(location), ec);
}

// Lists direct children only, as full locations below folder. The list is emptied before the
// folder is checked, so old entries never survive a failure.
GSErrCode ListFolder(const Location& folder, std::vector<Location>* entries)
{
    if (entries == nullptr)
        return ErrBadParameter;
    entries->clear();
    if (folder.IsEmpty())
        return ErrEmptyLocation;
    if (!Exists(folder))
        return ErrNotFound;
    if (!IsFolder(folder))
        return ErrNotAFolder;
    std::error_code ec;
    std::vector<std::string> names;
    // Increments through ec too, since ++it would throw; an error ends the loop and is reported
    // below.
    for (fs::directory_iterator it(ToFsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return ErrReadFailed;
    // Directory order is unspecified. Sorting by bytes makes it repeatable, with "B" before "a".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Location entry = folder;
        if (entry.AppendToLocal(Name(name)) == NoError)
            entries->push_back(entry);
    }
    return NoError;
}

GSErrCode ReadFile(const Location& file, std::string* content)
{
    if (content == nullptr)
        return ErrBadParameter;
    content->clear();
    if (file.IsEmpty())
        return ErrEmptyLocation;
    if (!Exists(file))
        return ErrNotFound;
    if (!IsFile(file))
        return ErrNotAFile;
    // Binary mode keeps line ends and all other bytes as stored.
    std::ifstream in(ToFsPath(file), std::ios::binary);
    if (!in)
        return ErrReadFailed;
    content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return ErrReadFailed;
    return NoError;
}

// Falls back to the root when the working folder cannot be determined.
Location CurrentFolder()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? Location("/") : Location(cwd.string());
}

Location MakeAbsolute(const Location& location)
{
    if (location.IsEmpty() || location.IsAbsolute())
        return location;
    // A doubled slash, as when the current folder is the root, disappears when Location parses the
    // text.
    return Location(CurrentFolder().ToUtf8() + "/" + location.ToUtf8());
}

}  // namespace IO
