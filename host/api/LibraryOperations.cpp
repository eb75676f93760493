// The host's library operations: part search and parameters, parameter sessions and scripts,
// library folders, the library-global settings, tool defaults, the embedded library and the loaded
// add-on's own file and resources. The state lives in host::Libraries; this file checks what the
// add-on passes, converts records and handles, and tells the journal why a request was refused.
//
// Out handles and objects must come in null (the records are zero-filled by contract): the host
// never overwrites a handle or location it would leak, and refuses such a request instead.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/LibraryGlobalSettings.hpp"
#include "ACAPI/LibraryPart.hpp"
#include "ACAPI/ParameterOwner.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "RS/ResourceModule.hpp"
#include "api/Registration.hpp"
#include "api/TableBuilder.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "library/Libraries.hpp"

namespace host {
namespace {

using ACAPI::HostOperation;

// Each operation here checks its pointers first, then turns the add-on's raw records into host
// types, asks host::Libraries for the work and copies the result back. Null pointers, unknown
// indices and failed allocations return a bare error code; refusals that need a reason go through
// Refuse, which journals the operation's name with the reason and hands the same code back, so a
// caller can return it in one statement. Handles given out are built before the caller's record is
// written, so a failed allocation leaves that record as it was. Parameter lists cross the boundary
// as handles and are parsed into ParamList on the way in. RegisterLibraryOperations at the end
// binds the functions to the table.
GSErrCode Refuse(Host& host, const char* operation, GSErrCode code, const std::string& why)
{
    host.GetJournal().HostError(std::string(operation) + ": " + why);
    return code;
}

// The zero-terminated text of a fixed buffer; false when it has no terminator.
template <typename Char, std::size_t N>
bool TextOf(const Char (&buffer)[N], std::basic_string<Char>* text)
{
    // The scan stops at N, so a buffer filled to its last element, such as four letters in a
    // buffer of four, gives false and leaves text untouched instead of reading past the end.
    for (std::size_t i = 0; i < N; ++i) {
        if (buffer[i] == Char(0)) {
            text->assign(buffer, i);
            return true;
        }
    }
    return false;
}

// Copies text into a fixed buffer, cut to fit, always terminated.
template <typename Char, std::size_t N>
void CopyText(const std::basic_string<Char>& text, Char (&buffer)[N])
{
    // One element is kept back for the terminator: "abcdef" into a buffer of four copies n = 3
    // elements and ends as "abc". N must be at least 1, or N - 1 would wrap around.
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), n * sizeof(Char));
    buffer[n] = Char(0);
}

// ---- Library parts ----------------------------------------------------------------------------------

// Both interface versions lay the record out differently; the search is the same.
template <int V>
GSErrCode SearchLibraryPart(Host& host, API_LibraryPartRecordOf<V>* part, bool byName, bool includePlaceholders)
{
    // The project never refers to a part that no loaded library holds, so there are no placeholders
    // to include.
    (void)includePlaceholders;
    constexpr const char* op = "HostSearchLibraryPart";
    if (part == nullptr)
        return APIERR_BADPARS;
    // This check and the terminator checks below return before a location is attached, so a
    // refused request leaves the record exactly as it came in. Only a search that really ran gives
    // the caller a location to delete.
    if (part->location != nullptr)
        return Refuse(host, op, APIERR_BADPARS, "the record already holds a location");
    const Libraries& libraries = host.GetLibraries();
    const LibraryPart* found = nullptr;
    std::string wanted;
    // The key is read from the record's own name or uniqueId buffer, the same buffers that a
    // successful search writes. The name is UTF-16 in the record and is converted to UTF-8 for the
    // lookup.
    if (byName) {
        std::u16string name;
        if (!TextOf(part->name, &name))
            return Refuse(host, op, APIERR_BADPARS, "the name has no terminator");
        wanted = GS::Utf16ToUtf8(name);
        found = libraries.FindByName(wanted);
    } else {
        if (!TextOf(part->uniqueId, &wanted))
            return Refuse(host, op, APIERR_BADPARS, "the unique id has no terminator");
        found = libraries.FindByUniqueId(wanted);
    }
    // The caller deletes the location whatever the answer, so a failed search attaches one too.
    part->location = new IO::Location(found != nullptr ? found->file : IO::Location());
    // Apart from the location, a failed search changes nothing in the record, so the name or id
    // that was looked for is still there for the caller's message.
    if (found == nullptr)
        return APIERR_BADNAME;
    part->index = found->index;
    part->typeID = 0;
    part->isPlaceholder = false;
    part->isEmbedded = found->embedded;
    // Both texts are written from the definition whichever key was used, so a search by name also
    // yields the unique id and the other way round. Each is cut to its buffer if it is too long.
    CopyText(found->definition.uniqueId.ToString(), part->uniqueId);
    CopyText(GS::Utf8ToUtf16(found->definition.name), part->name);
    return NoError;
}

// Gives out the part's default size and a new handle with its parameter list. The caller owns the
// handle and can return it through DisposeParameterHandle.
GSErrCode GetLibraryPartParameters(Host& host, Int32 libIndex, double* a, double* b, GSHandle* params)
{
    if (a == nullptr || b == nullptr || params == nullptr)
        return APIERR_BADPARS;
    if (*params != nullptr)
        return Refuse(host, "HostGetLibraryPartParameters", APIERR_BADPARS, "the out handle is not null");
    // The index is the one SearchLibraryPart puts in the record. An index without a part is
    // answered with a plain code and no journal line from here.
    const LibraryPart* part = host.GetLibraries().Part(libIndex);
    if (part == nullptr)
        return APIERR_BADINDEX;
    // The handle is made before a, b and params are written, so on APIERR_MEMFULL all three keep
    // their old values.
    GSHandle list = part->definition.params.ToHandle();
    if (list == nullptr)
        return APIERR_MEMFULL;
    *a = part->definition.a;
    *b = part->definition.b;
    *params = list;
    return NoError;
}

// Frees a parameter list handle, but only after proving that it reads as one.
GSErrCode DisposeParameterHandle(Host& host, GSHandle* params)
{
    if (params == nullptr)
        return APIERR_BADPARS;
    // A null handle counts as already disposed of and succeeds, whereas a null pointer to the
    // handle is a bad parameter.
    if (*params == nullptr)
        return NoError;
    std::string why;
    // The parsed list is thrown away; the call serves purely as a check. A handle that does not
    // parse is refused and not freed, so it remains the caller's.
    if (!ParamList::FromHandle(*params, &why))
        return Refuse(host, "HostDisposeParameterHandle", APIERR_BADPARS, "not a parameter list: " + why);
    ParamList::DisposeHandle(params);
    return NoError;
}

// ---- Parameter sessions and scripts ('OPAR', 'GPAR', 'CPAR', 'RPAS') --------------------------------

GSErrCode OpenParameters(Host& host, void* par1, void*, void*, void*, void*)
{
    // par1 is the owner record, and the remaining parameters are unused. The result of opening the
    // session is passed on unchanged, without a journal line from here.
    const auto* owner = static_cast<const API_ParameterOwnerRecord*>(par1);
    if (owner == nullptr)
        return APIERR_BADPARS;
    return host.GetLibraries().OpenParameters(*owner);
}

// Copies the open session's current size and parameters into the record. The new handle belongs to
// the caller and is separate from the session's own list.
GSErrCode GetActualParameters(Host& host, void* par1, void*, void*, void*, void*)
{
    auto* record = static_cast<API_ActualParametersRecord*>(par1);
    if (record == nullptr)
        return APIERR_BADPARS;
    // The session is looked up before the out handle is checked, so without an open session the
    // answer is APIERR_NOTINIT even when the record also holds a stale handle.
    const ParameterSession* session = host.GetLibraries().Session();
    if (session == nullptr)
        return APIERR_NOTINIT;
    if (record->params != nullptr)
        return Refuse(host, "HostGetActualParameters", APIERR_BADPARS, "the out handle is not null");
    GSHandle list = session->params.ToHandle();
    if (list == nullptr)
        return APIERR_MEMFULL;
    // Nothing in the record changes until the handle exists, so a failed allocation cannot leave a
    // size without its list.
    record->a = session->a;
    record->b = session->b;
    record->params = list;
    return NoError;
}

// Takes no parameters: the session to close is the one that Libraries holds, the same one
// GetActualParameters reads.
GSErrCode CloseParameters(Host& host, void*, void*, void*, void*, void*)
{
    return host.GetLibraries().CloseParameters();
}

GSErrCode RunParameterScript(Host& host, void* par1, void* par2, void*, void*, void*)
{
    // par1 is an element header, of which only the guid is used, and par2 points to the flags.
    // Both are required, so a caller with no flags still passes a pointer to zero.
    const auto* header = static_cast<const API_ElementHeader*>(par1);
    const auto* flags = static_cast<const UInt32*>(par2);
    if (header == nullptr || flags == nullptr)
        return APIERR_BADPARS;
    std::string why;
    const GSErrCode err = host.GetLibraries().RunParameterScript(GS::Guid(header->guid), *flags, &why);
    return err == NoError ? NoError : Refuse(host, "HostRunParameterScript", err, why);
}

// ---- Library folders and library-global settings ('ALIB', 'GDOP', 'CDOP') ---------------------------

GSErrCode AddLibraryFolder(Host& host, void* par1, void*, void*, void*, void*)
{
    const auto* folder = static_cast<const IO::Location*>(par1);
    if (folder == nullptr)
        return APIERR_BADPARS;
    // The result carries both a code and a message; on failure the message goes to the journal and
    // only the code reaches the add-on.
    const LoadResult result = host.GetLibraries().AddFolder(*folder);
    return result.Ok() ? NoError : Refuse(host, "HostAddLibraryFolder", result.code, result.message);
}

// Fills the record with every entry of the library-global table, each with its own new handle that
// the caller must dispose of.
GSErrCode GetLibraryGlobalSettings(Host& host, void* par1, void*, void*, void*, void*)
{
    auto* settings = static_cast<API_LibraryGlobalSettings*>(par1);
    if (settings == nullptr)
        return APIERR_BADPARS;
    // The whole array is checked, not just the first entryCount entries, because the assignment at
    // the end replaces all of it and would lose a handle held in any slot.
    for (const API_LibraryGlobalEntry& e : settings->entries)
        if (e.params != nullptr)
            return Refuse(host, "HostGetLibraryGlobalSettings", APIERR_BADPARS, "the record holds parameter handles");
    const std::vector<GlobalSettingsEntry>& table = host.GetLibraries().GlobalSettings();
    // The result is built in a zeroed local record, so the caller's record changes only once every
    // handle has been made. The zeroing also starts entryCount at 0 and leaves unused slots with
    // null handles.
    API_LibraryGlobalSettings filled{};
    for (const GlobalSettingsEntry& entry : table) {
        // entryCount is the index of the next free slot and is raised only after the slot's handle
        // exists, so it counts finished entries alone.
        API_LibraryGlobalEntry& out = filled.entries[filled.entryCount];
        out.objectGuid = entry.objectGuid.ToApiGuid();
        out.params = entry.params.ToHandle();
        if (out.params == nullptr) {
            // If the third list cannot be made, the two handles already in the local record are
            // released here. Without this they would leak, since the caller never sees them.
            for (API_LibraryGlobalEntry& made : filled.entries)
                ParamList::DisposeHandle(&made.params);
            return APIERR_MEMFULL;
        }
        ++filled.entryCount;
    }
    *settings = filled;
    return NoError;
}

// Replaces settings from the record in two steps: every entry is parsed first, and only a complete
// set is handed to Libraries. The caller's handles are only read and stay the caller's.
GSErrCode ChangeLibraryGlobalSettings(Host& host, void* par1, void*, void*, void*, void*)
{
    constexpr const char* op = "HostChangeLibraryGlobalSettings";
    const auto* settings = static_cast<const API_LibraryGlobalSettings*>(par1);
    if (settings == nullptr)
        return APIERR_BADPARS;
    // The count comes from the add-on and bounds the loop below, so it must lie between 0 and the
    // array's capacity. Zero is accepted and passes on an empty set.
    if (settings->entryCount < 0 || settings->entryCount > API_LibraryGlobalEntryCapacity)
        return Refuse(host, op, APIERR_BADPARS, "entry count " + std::to_string(settings->entryCount));
    std::vector<std::pair<GS::Guid, ParamList>> entries;
    for (Int32 i = 0; i < settings->entryCount; ++i) {
        const API_LibraryGlobalEntry& e = settings->entries[i];
        std::string why;
        std::optional<ParamList> list = ParamList::FromHandle(e.params, &why);
        // An unreadable list stops the request before anything is applied, so a bad third entry
        // does not leave the first two changed. The journal counts from 1: i = 2 is reported as
        // "settings entry 3".
        if (!list)
            return Refuse(host, op, APIERR_BADPARS, "settings entry " + std::to_string(i + 1) + ": " + why);
        entries.emplace_back(GS::Guid(e.objectGuid), std::move(*list));
    }
    std::string why;
    const GSErrCode err = host.GetLibraries().ChangeGlobalSettings(entries, &why);
    return err == NoError ? NoError : Refuse(host, op, err, why);
}

// ---- Tool defaults ----------------------------------------------------------------------------------

GSErrCode GetElementDefaults(Host& host, API_ElementRecord* element, API_ElementExtraData* extra)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    // The type and variation are the caller's question, so they are saved before the record that
    // holds them is overwritten with the answer.
    const UInt32 type = element->header.type;
    const UInt32 variation = element->header.variation;
    const ToolDefaults* tool = nullptr;
    const GSErrCode err = host.GetLibraries().FindToolDefaults(type, variation, &tool);
    if (err != NoError)
        return err;
    // Only objects have a parameter list here. For other types, or without extra data, no handle
    // is made and extra is not touched.
    const bool withParams = extra != nullptr && type == API_ObjectID;
    if (withParams && extra->params != nullptr)
        return Refuse(host, "HostGetElementDefaults", APIERR_BADPARS, "the extra data already holds a parameter list");
    GSHandle params = nullptr;
    // The list is made before the element is overwritten, so running out of memory leaves both
    // records unchanged.
    if (withParams && (params = tool->params.ToHandle()) == nullptr)
        return APIERR_MEMFULL;
    *element = tool->record;
    // The stored record brings its own header along, so the requested type and variation are put
    // back and the caller reads the same pair it asked for.
    element->header.type = type;
    element->header.variation = variation;
    if (withParams)
        extra->params = params;
    return NoError;
}

// Changes a tool's defaults from the element, with the mask passed along to Libraries, and takes a
// parameter list if one is given.
GSErrCode ChangeElementDefaults(Host& host, API_ElementRecord* element, API_ElementExtraData* extra,
                                const API_ElementRecord* mask)
{
    constexpr const char* op = "HostChangeElementDefaults";
    if (element == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    std::optional<ParamList> params;
    // The list is optional: no extra data, or extra data with a null handle, leaves params empty
    // and is passed on as a null pointer. A handle that is present must parse, or the request is
    // refused before any default changes.
    if (extra != nullptr && extra->params != nullptr) {
        std::string why;
        params = ParamList::FromHandle(extra->params, &why);
        if (!params)
            return Refuse(host, op, APIERR_BADPARS, "the parameter list does not read: " + why);
    }
    std::string why;
    const GSErrCode err =
        host.GetLibraries().ChangeElementDefaults(*element, *mask, params ? &*params : nullptr, &why);
    return err == NoError ? NoError : Refuse(host, op, err, why);
}

// ---- The add-on's own library, file and resources ---------------------------------------------------

GSErrCode RegisterEmbeddedLibrary(Host& host)
{
    constexpr const char* op = "HostRegisterEmbeddedLibrary";
    Libraries& libraries = host.GetLibraries();
    // The embedded library is read from the add-on's own resource module, so that module has to be
    // open before this call. Otherwise the request is refused with APIERR_NOTINIT.
    const GSResModule module = libraries.OwnResModule();
    if (module == InvalidResModule)
        return Refuse(host, op, APIERR_NOTINIT, "the add-on has no open resource module");
    const LoadResult result = libraries.RegisterEmbeddedLibrary(module);
    return result.Ok() ? NoError : Refuse(host, op, result.code, result.message);
}

GSErrCode GetOwnLocation(Host& host, IO::Location* location)
{
    if (location == nullptr)
        return APIERR_BADPARS;
    const IO::Location& own = host.GetLibraries().OwnLocation();
    // An empty location means that none has been set for the add-on. The caller's object is then
    // left unwritten.
    if (own.IsEmpty())
        return APIERR_NOTINIT;
    *location = own;
    return NoError;
}

// Unlike GetOwnLocation, this writes the out value even on failure: the caller then holds
// InvalidResModule along with APIERR_NOTINIT.
GSErrCode GetOwnResModule(Host& host, GSResModule* module)
{
    if (module == nullptr)
        return APIERR_BADPARS;
    *module = host.GetLibraries().OwnResModule();
    return *module != InvalidResModule ? NoError : APIERR_NOTINIT;
}

GSErrCode GetResourceString(Host& host, Int32 listId, Int32 index, GSResModule module, GS::UniString* text)
{
    (void)host;
    if (text == nullptr)
        return APIERR_BADPARS;
    // Clearing first means that a bad module or an unknown list leaves an empty text, not the
    // caller's previous one.
    text->Clear();
    // The checks run from the outside in so that the code tells which part was wrong:
    // APIERR_BADPARS for a module without a resource file, APIERR_BADID for a list with no
    // strings, APIERR_BADINDEX for a string missing from an existing list.
    if (RSGetResourceFile(module).IsEmpty())
        return APIERR_BADPARS;
    if (RSGetIndStringCount(listId, module) == 0)
        return APIERR_BADID;
    return RSGetIndString_ParamAdapter(text, listId, index, module) ? NoError : APIERR_BADINDEX;
}

}  // namespace

// Add and AddFor place an entry in the table itself, while AddSelector records a route behind a
// dispatcher. A function with five void pointers belongs to the second kind.
void RegisterLibraryOperations(TableBuilder& builder)
{
    // The two lines do not collide although they name one operation: AddFor returns at once when
    // the builder is for the other version, so just one of them takes the slot.
    builder.AddFor<26, HostOperation::HostSearchLibraryPart, &SearchLibraryPart<26>>();
    builder.AddFor<28, HostOperation::HostSearchLibraryPart, &SearchLibraryPart<28>>();
    builder.Add<HostOperation::HostGetLibraryPartParameters, &GetLibraryPartParameters>();
    builder.Add<HostOperation::HostDisposeParameterHandle, &DisposeParameterHandle>();
    builder.AddSelector<HostOperation::HostOpenParameters>(&OpenParameters);
    builder.AddSelector<HostOperation::HostGetActualParameters>(&GetActualParameters);
    builder.AddSelector<HostOperation::HostCloseParameters>(&CloseParameters);
    builder.AddSelector<HostOperation::HostRunParameterScript>(&RunParameterScript);
    builder.AddSelector<HostOperation::HostAddLibraryFolder>(&AddLibraryFolder);
    builder.AddSelector<HostOperation::HostGetLibraryGlobalSettings>(&GetLibraryGlobalSettings);
    builder.AddSelector<HostOperation::HostChangeLibraryGlobalSettings>(&ChangeLibraryGlobalSettings);
    builder.Add<HostOperation::HostGetElementDefaults, &GetElementDefaults>();
    builder.Add<HostOperation::HostChangeElementDefaults, &ChangeElementDefaults>();
    builder.Add<HostOperation::HostRegisterEmbeddedLibrary, &RegisterEmbeddedLibrary>();
    builder.Add<HostOperation::HostGetOwnLocation, &GetOwnLocation>();
    builder.Add<HostOperation::HostGetOwnResModule, &GetOwnResModule>();
    builder.Add<HostOperation::HostGetResourceString, &GetResourceString>();
}

}  // namespace host
