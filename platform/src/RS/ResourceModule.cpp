// The process-wide resource module cache.
#include "RS/ResourceModule.hpp"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "IO/Folder.hpp"

namespace {

// Reads each resource file once into a process-wide table and answers lookups in it by numeric id.
// Opening makes the location absolute and searches the table, then either counts one more user of
// the entry found or reads the file and adds it. Closing counts down and drops the entry at zero.
// Readers copy a shared pointer under the mutex and search the sections after releasing it, which
// works because a module is const once it is in the table.
struct OpenModule {
    IO::Location file;
    RS::ResourceSet resources;
};

// Both maps hold the same ids whenever the mutex is free, so an insertion or removal must touch
// both under one lock.
struct Cache {
    std::mutex mutex;
    std::map<GSResModule, std::shared_ptr<const OpenModule>> modules;
    std::map<GSResModule, UInt32> references;
    // Only counts up, so a stale id finds nothing instead of landing on a module opened later.
    GSResModule next = 1;
};

// The function-local static is built on the first call, even if that comes from another file's
// static initializer, and C++ makes that first call thread-safe.
Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// Kept per thread, so a failure on one thread does not overwrite another's text. Success does not
// clear it: read it only after a failed call.
thread_local std::string tLastError;

// The module's resources, or null. Shared, so a reader keeps them while another thread closes it.
std::shared_ptr<const OpenModule> Lookup(GSResModule module)
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.modules.find(module);
    return it != cache.modules.end() ? it->second : nullptr;
}

// A null module gives a null section, so callers test once for both. The section belongs to the
// module: keep the shared pointer from Lookup in a local variable for as long as the section is
// used.
const RS::ResourceSection* Section(const OpenModule* open, RS::ResourceType type, Int32 id)
{
    return open != nullptr ? open->resources.Find(type, id) : nullptr;
}

// The caller must hold cache.mutex. Locations are compared as stored, so pass one that has been
// through IO::MakeAbsolute.
GSResModule FindOpen(Cache& cache, const IO::Location& file)
{
    for (const auto& [id, open] : cache.modules)
        if (open->file == file)
            return id;
    return InvalidResModule;
}

}  // namespace

GSResModule RSOpenResourceFile(const IO::Location& resourceFile)
{
    const IO::Location file = IO::MakeAbsolute(resourceFile);
    if (file.IsEmpty()) {
        tLastError = "no resource file named";
        return InvalidResModule;
    }
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        const GSResModule open = FindOpen(cache, file);
        if (open != InvalidResModule) {
            ++cache.references[open];
            return open;
        }
    }
    // Read outside the lock; a second reader of the same file loses the race below and drops its copy.
    auto module = std::make_shared<OpenModule>();
    module->file = file;
    std::string error;
    if (!RS::ReadResourceFile(file, &module->resources, &error)) {
        tLastError = error;
        return InvalidResModule;
    }
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Searched again because another thread may have added the file during the read. If two
    // threads both miss, the first stores id 1 with count 1; the second finds id 1 here and raises
    // the count to 2.
    GSResModule id = FindOpen(cache, file);
    if (id == InvalidResModule) {
        id = cache.next++;
        cache.modules[id] = std::move(module);
    }
    // A missing count starts at 0, so a new module ends up with 1.
    ++cache.references[id];
    return id;
}

void RSCloseResourceModule(GSResModule module)
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.references.find(module);
    // An unknown or already closed id is ignored.
    if (it == cache.references.end())
        return;
    // After two opens the first close goes from 2 to 1 and keeps the module; the second removes it
    // from both maps.
    if (--it->second == 0) {
        cache.references.erase(it);
        cache.modules.erase(module);
    }
}

IO::Location RSResourceFileOf(const IO::Location& codeModuleFile)
{
    IO::Location file = codeModuleFile;
    IO::Name last;
    if (file.GetLastLocalName(&last) != NoError)
        return IO::Location();
    std::string name = last.ToUtf8();
    const std::size_t dot = name.rfind('.');
    // Only the last extension is replaced: "a.b.so" gives "a.b.rsrc". A name without a dot just
    // gains the suffix, and a leading dot is not taken for an extension, so ".so" gives
    // ".so.rsrc".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    file.DeleteLastLocalName();
    file.AppendToLocal(IO::Name(name + ".rsrc"));
    return file;
}

IO::Location RSCodeModuleFileOf(RSModuleHandle module)
{
    Dl_info info{};
    // dladdr accepts an address inside a loaded object and returns 0 when none contains it. The
    // file name it reports can be relative, hence MakeAbsolute below.
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return IO::Location();
    return IO::MakeAbsolute(IO::Location(info.dli_fname));
}

// Each success adds one reference, to be given back by one RSRemoveModuleImageCache with the same
// handle.
GSResModule RSInitModuleImageCache(RSModuleHandle module)
{
    const IO::Location code = RSCodeModuleFileOf(module);
    if (code.IsEmpty()) {
        tLastError = "the module handle lies in no loaded code module";
        return InvalidResModule;
    }
    return RSOpenResourceFile(RSResourceFileOf(code));
}

void RSRemoveModuleImageCache(RSModuleHandle module)
{
    // The search adds no reference, so the close below gives back the one taken at init. It has
    // also released the mutex by then, which the close locks again; std::mutex is not recursive.
    const GSResModule open = RSFindModuleOf(RSCodeModuleFileOf(module));
    if (open != InvalidResModule)
        RSCloseResourceModule(open);
}

GSResModule RSFindModuleOf(const IO::Location& codeModuleFile)
{
    if (codeModuleFile.IsEmpty())
        return InvalidResModule;
    // Must derive the location as RSOpenResourceFile stores it, or an open module would not be
    // found.
    const IO::Location file = IO::MakeAbsolute(RSResourceFileOf(IO::MakeAbsolute(codeModuleFile)));
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return FindOpen(cache, file);
}

std::string RSGetLastError() { return tLastError; }

UInt32 RSGetOpenModuleCount()
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return static_cast<UInt32>(cache.modules.size());
}

IO::Location RSGetResourceFile(GSResModule module)
{
    const auto open = Lookup(module);
    return open != nullptr ? open->file : IO::Location();
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, Int32 listId, Int32 index, GSResModule module)
{
    if (text == nullptr)
        return false;
    // Cleared before the lookup, so a failure leaves no earlier text behind. An empty string that
    // exists still returns true.
    text->Clear();
    const auto open = Lookup(module);
    const RS::ResourceSection* list = Section(open.get(), RS::ResourceType::StringList, listId);
    if (list == nullptr)
        return false;
    const auto it = list->indexed.find(index);
    if (it == list->indexed.end())
        return false;
    *text = it->second;
    return true;
}

Int32 RSGetIndStringCount(Int32 listId, GSResModule module)
{
    const auto open = Lookup(module);
    const RS::ResourceSection* list = Section(open.get(), RS::ResourceType::StringList, listId);
    // Gives the highest index, not the number of strings: indexes 1, 2 and 5 give 5. A missing or
    // empty list gives 0.
    return list != nullptr && !list->indexed.empty() ? list->indexed.rbegin()->first : 0;
}

bool RSGetDialogDescription(Int32 dialogId, GSResModule module, std::vector<RS::ResourceEntry>* entries)
{
    if (entries == nullptr)
        return false;
    entries->clear();
    const auto open = Lookup(module);
    const RS::ResourceSection* dialog = Section(open.get(), RS::ResourceType::Dialog, dialogId);
    if (dialog == nullptr)
        return false;
    *entries = dialog->entries;
    return true;
}

bool RSGetIconFile(Int32 iconId, GSResModule module, IO::Location* file)
{
    if (file == nullptr)
        return false;
    file->Clear();
    const auto open = Lookup(module);
    const RS::ResourceSection* icon = Section(open.get(), RS::ResourceType::Icon, iconId);
    if (icon == nullptr)
        return false;
    *file = icon->file;
    return true;
}

// Either output may be null; with both null the result just tells whether the resource exists.
bool RSGetFileResource(Int32 fileId, GSResModule module, GS::UniString* name, std::string* content)
{
    if (name != nullptr)
        name->Clear();
    if (content != nullptr)
        content->clear();
    const auto open = Lookup(module);
    const RS::ResourceSection* file = Section(open.get(), RS::ResourceType::File, fileId);
    if (file == nullptr)
        return false;
    if (name != nullptr)
        *name = file->fileName;
    if (content != nullptr)
        *content = file->content;
    return true;
}

bool RSGetFolderResource(Int32 folderId, GSResModule module, GS::Array<GS::UniString>* names)
{
    if (names == nullptr)
        return false;
    names->Clear();
    const auto open = Lookup(module);
    const RS::ResourceSection* folder = Section(open.get(), RS::ResourceType::Folder, folderId);
    if (folder == nullptr)
        return false;
    // Names come in ascending index order, but the indexes are not passed on, so gaps between them
    // close up.
    for (const auto& [index, name] : folder->indexed)
        names->Push(name);
    return true;
}

bool RSFindFileResource(const GS::UniString& name, GSResModule module, Int32* fileId, std::string* content)
{
    if (fileId != nullptr)
        *fileId = 0;
    if (content != nullptr)
        content->clear();
    const auto open = Lookup(module);
    if (open == nullptr)
        return false;
    const RS::ResourceSection* best = nullptr;
    // Among files of the same name the lowest id wins, whatever their order in the sections: ids
    // 300 and 200 give 200.
    for (const RS::ResourceSection& s : open->resources.sections)
        if (s.type == RS::ResourceType::File && s.fileName == name && (best == nullptr || s.id < best->id))
            best = &s;
    if (best == nullptr)
        return false;
    if (fileId != nullptr)
        *fileId = best->id;
    if (content != nullptr)
        *content = best->content;
    return true;
}
