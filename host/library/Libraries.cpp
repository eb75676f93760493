// The host's libraries: loading, search, settings, defaults, parameter sessions and scripts.
#include "library/Libraries.hpp"

#include <set>

#include "ACAPI/ElementMask.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "IO/Folder.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"

namespace host {

namespace {

// Loads library parts from folders, text or a resource module, and serves the settings, defaults,
// sessions and script runs that rest on them. The three loaders gather candidates, pass over
// sources already loaded and hand the rest to Commit, the one place that adds parts and global
// entries. Objects, tools and sessions then name a part by its index, which Part resolves.
// Requests that change stored values check first and write last, so a refusal leaves the state as
// it was.
constexpr int kMaxFolderDepth = 32;  // guards against folder links that loop

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test must come first, because the subtraction would wrap around for an s shorter
    // than tail. For "a.part" and ".part" the comparison starts at 6 - 5 = 1.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

LoadResult Failure(GSErrCode code, std::string message)
{
    // added stays empty, as callers expect of a failed load.
    LoadResult r;
    r.code = code;
    r.message = std::move(message);
    return r;
}

// Whether a list has the part's parameters: same names, types and kinds (single or array) in the
// same order; array dimensions may differ.
bool SameShape(const ParamList& declared, const ParamList& given, std::string* problem)
{
    if (declared.Size() != given.Size()) {
        *problem = "expected " + std::to_string(declared.Size()) + " parameters, found " + std::to_string(given.Size());
        return false;
    }
    // The sizes are equal here, so i is valid in both lists. The first mismatch ends the check,
    // and the message counts from 1: i = 0 is reported as parameter 1.
    for (std::size_t i = 0; i < declared.Size(); ++i) {
        const Param& d = declared.Params()[i];
        const Param& g = given.Params()[i];
        if (d.name != g.name || d.type != g.type || d.IsArray() != g.IsArray()) {
            *problem = "expected parameter " + std::to_string(i + 1) + " to be the " +
                       (d.IsArray() ? "array" : "single") + " " + ParamTypeWord(d.type) + " \"" + d.name +
                       "\", found the " + (g.IsArray() ? "array" : "single") + " " + ParamTypeWord(g.type) +
                       " \"" + g.name + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

// The host is held by reference and must outlive this object.
Libraries::Libraries(Host& host) : host_(host) {}

// --- Folders and parts ------------------------------------------------------------------------------

bool Libraries::IsLoadedSource(const std::string& source) const
{
    // Compares the source text as it stands, so a file counts as loaded only under the same
    // spelling of its path.
    for (const LibraryPart& p : parts_)
        if (p.source == source)
            return true;
    return false;
}

bool Libraries::CollectFolder(const IO::Location& folder, std::vector<Candidate>* out, LoadResult* result) const
{
    // An explicit stack of folders still to read, each with its depth below the starting folder,
    // which has depth 0.
    std::vector<std::pair<IO::Location, int>> pending{{folder, 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        std::vector<IO::Location> entries;
        if (IO::ListFolder(current, &entries) != NoError) {
            *result = Failure(APIERR_BADPARS, current.ToUtf8() + ": cannot list the library folder");
            return false;
        }
        std::vector<IO::Location> subfolders;
        for (const IO::Location& entry : entries) {
            if (IO::IsFolder(entry)) {
                // With a limit of 32, folders at depths 0 to 31 are read; deeper ones are left out
                // without an error.
                if (depth + 1 < kMaxFolderDepth)
                    subfolders.push_back(entry);
                continue;
            }
            const std::string path = entry.ToUtf8();
            // The suffix is matched case-sensitively, so "x.PART" is passed over. IsLoadedSource
            // sees only committed parts, not the candidates gathered so far in this walk.
            if (!EndsWith(path, ".part") || !IO::IsFile(entry) || IsLoadedSource(path))
                continue;
            Candidate c;
            c.file = entry;
            c.source = path;
            std::string error;
            // One unreadable part ends the whole walk. *out may then hold earlier candidates,
            // which the caller must drop.
            if (!ReadPartFile(entry, &c.definition, &error)) {
                *result = Failure(APIERR_BADDATABASE, error);
                return false;
            }
            out->push_back(std::move(c));
        }
        // Depth first, in name order: the later pushed is taken first, so push in reverse.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
    return true;
}

LoadResult Libraries::AddFolder(const IO::Location& folderIn)
{
    // Made absolute before the comparison with folders_ and before the walk, since the sources
    // that identify loaded parts come from the paths found under it.
    const IO::Location folder = IO::MakeAbsolute(folderIn);
    if (folder.IsEmpty())
        return Failure(APIERR_BADPARS, "expected a library folder, got an empty location");
    if (!IO::IsFolder(folder))
        return Failure(APIERR_BADPARS, folder.ToUtf8() + ": expected a library folder, " +
                                           (IO::Exists(folder) ? "this is a file" : "nothing is there"));
    // Counts as success with nothing added. The reverse case goes on: with "/lib/a" loaded, adding
    // "/lib" walks everything, and the parts under "/lib/a" are skipped by their source.
    for (const IO::Location& loaded : folders_)
        if (folder.IsInside(loaded))
            return LoadResult{};
    std::vector<Candidate> candidates;
    LoadResult result;
    if (!CollectFolder(folder, &candidates, &result))
        return result;
    result = Commit(std::move(candidates));
    // Remembered only after a successful commit, so a folder that failed can be added again once
    // its files are corrected.
    if (result.Ok())
        folders_.push_back(folder);
    return result;
}

LoadResult Libraries::AddPartText(const std::string& text, const std::string& sourceName)
{
    // A repeated sourceName succeeds without the text being read, even if the text differs from
    // the first time.
    if (IsLoadedSource(sourceName))
        return LoadResult{};
    Candidate c;
    c.source = sourceName;
    c.file = IO::MakeAbsolute(IO::Location(sourceName));
    std::string error;
    if (!ParsePartText(text, sourceName, &c.definition, &error))
        return Failure(APIERR_BADDATABASE, error);
    std::vector<Candidate> one;
    one.push_back(std::move(c));
    return Commit(std::move(one));
}

// Works in two passes: the first checks every candidate and changes no member, the second adds
// them all. A new check belongs in the first pass, or a failed load could leave some parts behind.
LoadResult Libraries::Commit(std::vector<Candidate> candidates)
{
    // A running count that includes this batch. With 31 entries in the table and two global
    // candidates, the first brings it to 32 and passes, the second to 33 and fails the load.
    std::size_t globals = globals_.size();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        const PartUniqueId& id = c.definition.uniqueId;
        std::string other;
        // The main guid alone must be unique, whatever the revision guid, because the settings
        // table identifies its entries by it.
        for (const LibraryPart& p : parts_)
            if (p.definition.uniqueId.main == id.main)
                other = p.source;
        // Comparing with earlier candidates only tests each pair once, and the later of two
        // clashing parts is the one reported. The loop is skipped when a loaded part already
        // clashes.
        for (std::size_t j = 0; j < i && other.empty(); ++j)
            if (candidates[j].definition.uniqueId.main == id.main)
                other = candidates[j].source;
        if (!other.empty())
            return Failure(APIERR_BADDATABASE, c.source + ": expected a part with a main guid of its own; " +
                                                   id.main.ToString() + " is the main guid of " + other + " too");
        if (c.definition.libraryGlobal && ++globals > GlobalEntryCapacity)
            return Failure(APIERR_PAROVERFLOW, c.source + ": expected at most " + std::to_string(GlobalEntryCapacity) +
                                                   " library-global parts");
    }
    LoadResult result;
    for (Candidate& c : candidates) {
        LibraryPart part;
        // Indices are drawn only after all checks have passed, so a failed load uses none up and
        // index n stays in slot n - 1 of parts_, as Part requires.
        part.index = nextIndex_++;
        part.definition = std::move(c.definition);
        part.file = std::move(c.file);
        part.embedded = c.embedded;
        part.source = std::move(c.source);
        // Done before part is moved into parts_ below. The entry gets its own copy of the
        // parameters, so later settings changes leave the part's declared defaults intact.
        if (part.definition.libraryGlobal)
            globals_.push_back(GlobalSettingsEntry{part.definition.uniqueId.main, part.index, part.definition.params});
        result.added.push_back(part.index);
        parts_.push_back(std::move(part));
    }
    return result;
}

// The pointer goes into parts_, and a later load that grows the vector can leave it dangling; hold
// on to the index instead. Zero and negative indices give null.
const LibraryPart* Libraries::Part(Int32 index) const
{
    // Indices are handed out in order and parts are never removed, so the index finds its slot.
    if (index < 1 || static_cast<std::size_t>(index) > parts_.size())
        return nullptr;
    const LibraryPart& p = parts_[static_cast<std::size_t>(index - 1)];
    return p.index == index ? &p : nullptr;
}

const LibraryPart* Libraries::FindByUniqueId(const std::string& uniqueId) const
{
    // Text that is no unique id gives null rather than an error, which lets Find try the same text
    // as a name.
    const auto id = PartUniqueId::Parse(uniqueId);
    if (!id)
        return nullptr;
    for (const LibraryPart& p : parts_)
        if (p.definition.uniqueId == *id)
            return &p;
    return nullptr;
}

const LibraryPart* Libraries::FindByName(const std::string& name) const
{
    for (const LibraryPart& p : parts_)
        if (p.definition.name == name)
            return &p;
    return nullptr;
}

const LibraryPart* Libraries::Find(const std::string& uniqueIdOrName) const
{
    const LibraryPart* p = FindByUniqueId(uniqueIdOrName);
    return p != nullptr ? p : FindByName(uniqueIdOrName);
}

// --- The embedded library ---------------------------------------------------------------------------

LoadResult Libraries::RegisterEmbeddedLibrary(GSResModule module)
{
    const IO::Location resources = RSGetResourceFile(module);
    if (resources.IsEmpty())
        return Failure(APIERR_BADPARS, "resource module " + std::to_string(module) + " is not open");
    const std::string where = resources.ToUtf8();
    GS::Array<GS::UniString> names;
    if (!RSGetFolderResource(EmbeddedFolderId, module, &names))
        return Failure(APIERR_NOLIB, where + ": expected a folder resource FLDR " + std::to_string(EmbeddedFolderId) +
                                         " listing the embedded library");
    std::vector<Candidate> candidates;
    for (const GS::UniString& name : names) {
        Int32 fileId = 0;
        std::string content;
        // The lookup has to precede the loaded check, because the FILE id it yields is part of the
        // source name. Registering a module again therefore still requires every listed resource
        // to be present.
        if (!RSFindFileResource(name, module, &fileId, &content))
            return Failure(APIERR_NOLIB, where + ": FLDR " + std::to_string(EmbeddedFolderId) + " lists \"" +
                                             name.ToUtf8() + "\", expected a FILE resource of that name");
        Candidate c;
        c.source = where + " FILE " + std::to_string(fileId);
        // Only committed parts are seen here. A name listed twice would give two candidates with
        // the same main guid, and Commit would refuse the load.
        if (IsLoadedSource(c.source))
            continue;
        // All embedded parts of a module share this location; only source tells them apart.
        c.file = resources;
        c.embedded = true;
        std::string error;
        if (!ParsePartText(content, c.source, &c.definition, &error))
            return Failure(APIERR_BADDATABASE, error);
        candidates.push_back(std::move(c));
    }
    return Commit(std::move(candidates));
}

// --- Library-global settings ------------------------------------------------------------------------

const GlobalSettingsEntry* Libraries::GlobalSettingsOf(const GS::Guid& objectGuid) const
{
    for (const GlobalSettingsEntry& e : globals_)
        if (e.objectGuid == objectGuid)
            return &e;
    return nullptr;
}

GSErrCode Libraries::ChangeGlobalSettings(const std::vector<std::pair<GS::Guid, ParamList>>& entries,
                                          std::string* message)
{
    // Lets the caller pass null for message and still receive the code.
    const auto fail = [message](GSErrCode code, std::string text) {
        if (message != nullptr)
            *message = std::move(text);
        return code;
    };
    // Every entry is checked before the loop below writes any, which gives the all-or-none result.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string which = "settings entry " + std::to_string(i + 1) + " (" + entries[i].first.ToString() + ")";
        const GlobalSettingsEntry* entry = GlobalSettingsOf(entries[i].first);
        if (entry == nullptr)
            return fail(APIERR_BADID, which + ": expected the guid of a loaded library-global part");
        std::string problem;
        // Part cannot return null here: Commit adds each settings entry together with its part,
        // and neither is removed. The list is checked against the part's declaration, not against
        // the current settings.
        if (!SameShape(Part(entry->libIndex)->definition.params, entries[i].second, &problem))
            return fail(APIERR_BADPARS, which + ": " + problem);
    }
    // Entries are applied in order, so when a guid is given twice the later list stays.
    for (const auto& [guid, params] : entries)
        for (GlobalSettingsEntry& e : globals_)
            if (e.objectGuid == guid)
                e.params = params;
    return NoError;
}

// --- Tool defaults ----------------------------------------------------------------------------------

GSErrCode Libraries::FindToolDefaults(UInt32 type, UInt32 variation, const ToolDefaults** defaults) const
{
    // Stored before the outcome is known, so *defaults becomes null on failure.
    const ToolDefaults* found = defaults_.Find(type, variation);
    if (defaults != nullptr)
        *defaults = found;
    if (found != nullptr)
        return NoError;
    // Tells the two failures apart by probing the type's usual variation. If a tool is found
    // there, only the variation was wrong; if not, the type has no tool.
    return defaults_.Find(type, type == API_ObjectID ? API_ObjectVariation : API_PlainVariation) != nullptr
               ? APIERR_BADPARS
               : APIERR_BADELEMENTTYPE;
}

GSErrCode Libraries::ChangeElementDefaults(const API_ElementRecord& values, const API_ElementRecord& mask,
                                           const ParamList* params, std::string* message)
{
    const auto fail = [message](GSErrCode code, std::string text) {
        if (message != nullptr)
            *message = std::move(text);
        return code;
    };
    const UInt32 type = values.header.type;
    const GSErrCode found = FindToolDefaults(type, values.header.variation, nullptr);
    if (found != NoError)
        return fail(found, "no tool of element type " + std::to_string(type) + " and variation " +
                               std::to_string(values.header.variation));
    // Cannot be null, as FindToolDefaults has just found the same type and variation.
    ToolDefaults* tool = defaults_.Find(type, values.header.variation);
    // Edits go to a copy that replaces the tool at the very end, so each failure return below
    // leaves the defaults untouched.
    ToolDefaults changed = *tool;
    ToolDefaultsTable::ApplyMask(type, values, mask, &changed.record);
    if (type == API_ObjectID) {
        const Int32 index = changed.record.object.libIndex;
        // An unmarked index is not checked, since it is the one the tool already had. A marked 0
        // is accepted and means no part.
        if (ACAPI::IsMaskFieldMarked(mask.object.libIndex) && index != 0 && Part(index) == nullptr)
            return fail(APIERR_BADINDEX, "no library part of index " + std::to_string(index));
        // Given parameters win. Otherwise the list is reset only when the index differs from the
        // old one, which tool still holds: going from 3 to 5 loads part 5's defaults, from 3 to 0
        // empties the list, and marking 3 again keeps it.
        if (params != nullptr)
            changed.params = *params;
        else if (index != tool->record.object.libIndex)
            changed.params = index != 0 ? Part(index)->definition.params : ParamList();
    } else if (params != nullptr) {
        return fail(APIERR_BADPARS, "only the Object tool has default parameters");
    }
    *tool = std::move(changed);
    return NoError;
}

GSErrCode Libraries::SetObjectToolPart(Int32 libIndex)
{
    const LibraryPart* part = Part(libIndex);
    if (part == nullptr)
        return APIERR_BADINDEX;
    ToolDefaults* tool = defaults_.Find(API_ObjectID, API_ObjectVariation);
    tool->record.object.libIndex = libIndex;
    // A and B follow the part here, whereas ChangeElementDefaults changes them only through the
    // mask.
    tool->record.object.a = part->definition.a;
    tool->record.object.b = part->definition.b;
    tool->params = part->definition.params;
    return NoError;
}

// --- Parameter sessions -----------------------------------------------------------------------------

ParamList Libraries::ActualParamsOf(const ObjectElement& object) const
{
    // Returned by value, so callers can edit the list, as the script functions do, without
    // touching the stored object or part.
    if (const ParamList* own = ParamsOf(object))
        return *own;
    if (const LibraryPart* part = Part(object.libIndex))
        return part->definition.params;
    return ParamList();
}

GSErrCode Libraries::OpenParameters(const API_ParameterOwnerRecord& owner)
{
    if (session_)
        return APIERR_NESTING;
    // Filled locally and stored last, so a refused request leaves no session open.
    ParameterSession session;
    session.owner = owner;
    // A nonzero libIndex decides the case: the owner's guid and typeID are then not checked.
    if (owner.libIndex != 0) {
        const LibraryPart* part = Part(owner.libIndex);
        if (part == nullptr)
            return APIERR_BADINDEX;
        session.a = part->definition.a;
        session.b = part->definition.b;
        session.params = part->definition.params;
    } else {
        const Element* element = host_.GetProject().Find(GS::Guid(owner.guid));
        if (element == nullptr)
            return APIERR_BADID;
        const ObjectElement* object = element->As<ObjectElement>();
        if (object == nullptr || owner.typeID != API_ObjectID)
            return APIERR_BADELEMENTTYPE;
        // The sizes are the placed object's own, which can differ from its part's.
        session.a = object->a;
        session.b = object->b;
        session.params = ActualParamsOf(*object);
    }
    session_ = std::move(session);
    return NoError;
}

GSErrCode Libraries::CloseParameters()
{
    if (!session_)
        return APIERR_NOTINIT;
    // Only drops the snapshot; nothing is written back to the object or the part.
    session_.reset();
    return NoError;
}

// --- Parameter script -------------------------------------------------------------------------------

GSErrCode Libraries::RunParameterScript(const GS::Guid& guid, UInt32 flags, std::string* message)
{
    const auto fail = [message](GSErrCode code, std::string text) {
        if (message != nullptr)
            *message = std::move(text);
        return code;
    };
    // Clears the one known flag; any bit that remains is unknown and refuses the request.
    if ((flags & ~API_ScriptRunAfterCreation) != 0)
        return fail(APIERR_BADPARS, "unknown script flags " + std::to_string(flags));
    Project& project = host_.GetProject();
    const Element* element = project.Find(guid);
    if (element == nullptr)
        return fail(APIERR_BADID, "no element " + guid.ToString());
    const ObjectElement* object = element->As<ObjectElement>();
    if (object == nullptr)
        return fail(APIERR_BADELEMENTTYPE, "element " + guid.ToString() + " is no object");
    const LibraryPart* part = Part(object->libIndex);
    if (part == nullptr)
        return fail(APIERR_BADINDEX, "the library part " + std::to_string(object->libIndex) + " of object " +
                                         guid.ToString() + " is not loaded");
    // The script works on this copy, so a failing script leaves the project as it was.
    ParamList params = ActualParamsOf(*object);
    ScriptRun run;
    run.element = guid;
    run.libIndex = part->index;
    run.flags = flags;
    std::string error;
    if (!part->definition.script.Run(object->a, object->b, &params, &run.changed, &error))
        return fail(APIERR_BADVALUE, part->source + ": " + error);
    if (!run.changed.empty()) {
        // Tested only when values changed: a script that changes nothing may run outside an
        // undoable command and is still recorded.
        if (!host_.InUndoableCommand() && !host_.GetEvents().InNotification())
            return fail(APIERR_NEEDSUNDOSCOPE, "the script of " + part->source +
                                                   " would change an object outside an undoable command");
        // Project copies in the undo history share their elements, so the stored object is not
        // edited in place; a changed copy goes through project.Change.
        ObjectElement updated = *object;
        SetParams(updated, std::move(params));
        const EditResult edit = project.Change(guid, updated);
        if (!edit.Ok())
            return fail(APIERR_GENERAL, "the object could not be changed: " + edit.message);
    }
    // Reached by successful runs alone, with an empty changed list when the script altered
    // nothing.
    scriptRuns_.push_back(std::move(run));
    return NoError;
}

// Edits the caller's object only. The project is not written, so storing the result is up to the
// caller.
void Libraries::DeriveScriptedParameters(ObjectElement* object) const
{
    const LibraryPart* part = Part(object->libIndex);
    if (part == nullptr || part->definition.script.IsEmpty())
        return;
    ParamList params = ActualParamsOf(*object);
    std::vector<std::string> changed;
    std::string error;
    // Leaving out SetParams when nothing changed also spares an object without a list of its own
    // from being given a copy of the part's defaults.
    if (part->definition.script.Run(object->a, object->b, &params, &changed, &error) && !changed.empty())
        SetParams(*object, std::move(params));
}

// --- The loaded add-on ------------------------------------------------------------------------------

GSResModule Libraries::OwnResModule() const
{
    // A module set explicitly wins. Otherwise the lookup is repeated on each call and its result
    // is not kept, so a module opened later is still found.
    if (ownResModule_ != InvalidResModule)
        return ownResModule_;
    return RSFindModuleOf(ownLocation_);
}

}  // namespace host
