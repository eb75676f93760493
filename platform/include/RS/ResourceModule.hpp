// Resource modules: the resources of one code module (an add-on) or of one resource file, read once
// and held in the process-wide module cache of the platform, shared by the host and its add-ons. A
// module is named by a GSResModule; strings, dialogs, icons and carried files are read from it by id.
//
// A code module's resources sit next to it in a resource file (RS/ResourceFile.hpp) named like the
// module with ".rsrc" in place of its extension: "Ornavo_26_x64_int.so" → "Ornavo_26_x64_int.rsrc".
// The cache counts references: opening the same resource file again gives the same module, and the
// module goes when its last reference is removed. Thread-safe.
#pragma once

#include <string>

#include "GS/Array.hpp"
#include "GS/ResModule.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "RS/ResourceFile.hpp"

// A loaded code module, named by any address inside it (a function or variable of that module).
using RSModuleHandle = const void*;

// Makes (or references again) the resource module of the code module that holds the address.
// InvalidResModule when the address is in no loaded module, or its resource file is missing or
// wrong; RSGetLastError says why.
GSResModule RSInitModuleImageCache(RSModuleHandle module);
// Removes one reference from the resource module of that code module; nothing when it has none.
void RSRemoveModuleImageCache(RSModuleHandle module);

// The same for a resource file named directly (tests, tools, the host's own resources).
GSResModule RSOpenResourceFile(const IO::Location& resourceFile);
void RSCloseResourceModule(GSResModule module);

// The resource file that belongs to a code module's file, by the naming rule above.
IO::Location RSResourceFileOf(const IO::Location& codeModuleFile);
// The code module's file that holds the address; empty when there is none.
IO::Location RSCodeModuleFileOf(RSModuleHandle module);
// The open module of a code module's file (InvalidResModule when its resources are not open): how
// the host finds the module of an add-on it has loaded.
GSResModule RSFindModuleOf(const IO::Location& codeModuleFile);

// Why the last failed open on this thread failed ("<file>:<line>: <what was expected>").
std::string RSGetLastError();
// Modules open in the process, and the file a module was read from (empty when unknown).
UInt32 RSGetOpenModuleCount();
IO::Location RSGetResourceFile(GSResModule module);

// Entry index (1-based) of string list listId of the module into *text. false, with *text emptied,
// when the module, the list or the entry is not there.
bool RSGetIndString_ParamAdapter(GS::UniString* text, Int32 listId, Int32 index, GSResModule module);
// The highest index of the string list; 0 when it is not there.
Int32 RSGetIndStringCount(Int32 listId, GSResModule module);

// The dialog description's lines in order; false (and *entries emptied) when it is not there.
bool RSGetDialogDescription(Int32 dialogId, GSResModule module, std::vector<RS::ResourceEntry>* entries);
// The icon's image file; false (and *file emptied) when it is not there.
bool RSGetIconFile(Int32 iconId, GSResModule module, IO::Location* file);
// A carried file: the name it is carried under and its bytes; false (both emptied) when not there.
bool RSGetFileResource(Int32 fileId, GSResModule module, GS::UniString* name, std::string* content);
// A folder of carried files: their names in index order; false (emptied) when it is not there.
bool RSGetFolderResource(Int32 folderId, GSResModule module, GS::Array<GS::UniString>* names);
// The carried file whose name is name (the first by id when several are), for the folder's entries;
// false (both emptied) when none is.
bool RSFindFileResource(const GS::UniString& name, GSResModule module, Int32* fileId, std::string* content);
