// The platform's resource file: the text form in which a code module's resources are written, and
// its parser. A resource module (RS/ResourceModule.hpp) is made from one such file.
//
// Format (UTF-8, one statement a line; blank lines and lines whose first non-blank character is '#'
// are ignored; a line break may be "\n" or "\r\n"):
//
//   [STR# 32600]            a string list: lines "<index> = <text>", indices 1-based and unique
//   14 = Library not found.\nPlease load it.
//
//   [DLG 32400]             a dialog description: "<key> = <value>" lines, kept in order; a key
//   title = About           may repeat (e.g. one "item" line per control)
//   item = button 10 10 80 24 OK
//
//   [ICON 32100]            an icon: "file = <path>", relative to the resource file's folder
//   file = icons/wall.png
//
//   [FILE 32500]            a file carried by the module: its name, and the file whose bytes it
//   name = Global.part      carries, read when the module is made
//   file = parts/Global.part
//
//   [FLDR 128]              a folder of carried files: "<index> = <file name>" as in a string list
//   1 = Global.part
//
// A section header is "[<type> <id>]" with one of the types above and a signed 32-bit id; a type and
// id pair appears once. Text after " = " is taken with its surrounding blanks removed; inside it
// "\n" is a line break, "\t" a tab, "\s" a blank (to keep one at either end) and "\\" a backslash;
// any other backslash sequence is an error. Icon and carried files must exist.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"

namespace RS {

enum class ResourceType { StringList, Dialog, Icon, File, Folder };

// The header word of the type ("STR#", "DLG", "ICON", "FILE", "FLDR").
const char* ResourceTypeName(ResourceType type);

// One "<key> = <value>" line of a section, the value unescaped.
struct ResourceEntry {
    std::string key;       // as written (an index for string lists and folders)
    GS::UniString value;
    Int32 line = 0;        // 1-based line in the resource file
};

// One section as read: its entries in file order, and what the type makes of them.
struct ResourceSection {
    ResourceType type = ResourceType::StringList;
    Int32 id = 0;
    Int32 line = 0;                                // of its header
    std::vector<ResourceEntry> entries;
    std::map<Int32, GS::UniString> indexed;        // string lists and folders: index -> text
    IO::Location file;                             // icons and carried files: the referenced file
    GS::UniString fileName;                        // carried files: the name it is carried under
    std::string content;                           // carried files: the bytes read
};

// Every section of one resource file.
struct ResourceSet {
    IO::Location sourceFile;                       // the file parsed (may be empty for text parsed alone)
    std::vector<ResourceSection> sections;         // in file order

    const ResourceSection* Find(ResourceType type, Int32 id) const;
};

// Parses resource text. sourceName names the text in error messages; baseFolder resolves the files
// that icons and carried files refer to. On success fills *out (replacing what it held) and returns
// true. On failure returns false with *error = "<sourceName>:<line>: <what was expected>" and *out
// unchanged: nothing is half read.
bool ParseResourceText(const std::string& text, const std::string& sourceName, const IO::Location& baseFolder,
                       ResourceSet* out, std::string* error);

// Reads and parses a resource file (its own folder is the base folder); errors as above, or
// "<file>: cannot read the resource file" when it cannot be read.
bool ReadResourceFile(const IO::Location& file, ResourceSet* out, std::string* error);

}  // namespace RS
