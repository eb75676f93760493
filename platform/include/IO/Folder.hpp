// Lookups in the real file system for a location: whether it is there, what kind it is, what a
// folder holds, and reading a file whole. These are the only IO operations that touch the disk.
#pragma once

#include <string>
#include <vector>

#include "GS/Types.hpp"
#include "IO/Location.hpp"

namespace IO {

constexpr GSErrCode ErrNotFound = static_cast<GSErrCode>(0x80020010u);     // nothing at that location
constexpr GSErrCode ErrNotAFolder = static_cast<GSErrCode>(0x80020011u);
constexpr GSErrCode ErrNotAFile = static_cast<GSErrCode>(0x80020012u);
constexpr GSErrCode ErrReadFailed = static_cast<GSErrCode>(0x80020013u);

bool Exists(const Location& location);
bool IsFolder(const Location& location);
bool IsFile(const Location& location);

// What a folder holds, each entry a location inside it, sorted by name (byte order) so that every run
// sees the same order. Subfolders are listed, not entered. ErrEmptyLocation, ErrNotFound, ErrNotAFolder.
GSErrCode ListFolder(const Location& folder, std::vector<Location>* entries);

// The file's bytes into *content. ErrEmptyLocation, ErrNotFound, ErrNotAFile or ErrReadFailed.
GSErrCode ReadFile(const Location& file, std::string* content);

// The process's working folder, absolute.
Location CurrentFolder();
// An absolute location as it stands; a relative one taken from the working folder.
Location MakeAbsolute(const Location& location);

}  // namespace IO
