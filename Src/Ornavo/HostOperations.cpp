// The add-on's copy of the host table and the Host... functions that call its entries.
#include "Ornavo/HostOperations.hpp"

#include <cstring>
#include <exception>

#include "GS/DebugPrint.hpp"

namespace {

using ACAPI::HostOperation;

// The one state shared by all functions here. Static zero initialisation means absent table, null
// context and empty entries, so a call made before loading answers APIERR_NOTSUPPORTED. There is
// no lock: access relies on the host calling on a single thread.
HostFunctionTable gTable = {};

// The operation's entry, or null when the table is absent, the operation has no slot in this
// interface version, or the host left the slot empty.
template <HostOperation Op>
ACAPI::HostEntryOf<Op, HostInterfaceVersion> EntryOf()
{
    // The slot is worked out at compile time, so an operation without its own entry in this
    // interface version stops the build at the assertion below and never becomes a runtime lookup.
    constexpr Int32 slot = ACAPI::GetEntrySlot(Op, HostInterfaceVersion);
    static_assert(slot != ACAPI::NoSlot, "an operation with its own entry in this interface version");
    // The sign is tested before the cast, because a negative slot turned into UInt32 would become
    // a huge number and the message would no longer point at the real cause.
    static_assert(slot >= 0 && UInt32(slot) < HostFunctionTable::EntryCount, "slot inside the table");
    // Checked apart from the slot itself, so the flag alone decides whether the copied entries may
    // be used.
    if (!gTable.present)
        return nullptr;
    // The table stores entries in one common type; this gives the slot back its real signature for
    // this operation and version, which lets the compiler check the arguments in Call.
    return ACAPI::FromHostEntry<Op, HostInterfaceVersion>(gTable.entries[slot]);
}

// Calls an entry, with the context first where the operation takes one; APIERR_NOTSUPPORTED when the
// entry is empty.
template <HostOperation Op, typename... Args>
GSErrCode Call(Args... args)
{
    // Looked up anew on each call, so installing or resetting the table takes effect with the next
    // operation.
    const auto entry = EntryOf<Op>();
    if (entry == nullptr)
        return APIERR_NOTSUPPORTED;
    // The choice must be made at compile time: the branch not taken would not compile, as the
    // entry's signature either has a leading context or has none. Arguments are passed by value,
    // which is why the wrappers hand over addresses of records, lists and guids.
    if constexpr (ACAPI::TakesHostContext(Op))
        return entry(gTable.context, args...);
    else
        return entry(args...);
}

constexpr ACAPI::SelectorRoute RouteOf(HostOperation op)
{
    // Count is no real operation and stands for "no route". Dispatch tests for it, so an operation
    // for which no route is filled in is caught while compiling.
    ACAPI::SelectorRoute route{HostOperation::Count, 0};
    ACAPI::GetSelectorRoute(op, HostInterfaceVersion, &route);
    return route;
}

// Sends a selector operation to its dispatcher with its code and up to five values (null when unused).
template <HostOperation Op>
GSErrCode Dispatch(void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr, void* par4 = nullptr,
                   void* par5 = nullptr)
{
    // It has to be a constant because the dispatcher is used as a template argument below.
    constexpr ACAPI::SelectorRoute route = RouteOf(Op);
    static_assert(route.dispatcher != HostOperation::Count, "a selector operation of this interface version");
    // All five values are passed each time, since the dispatcher's signature is fixed.
    // HostGetPoint, for example, becomes a call of the input dispatcher with its code, pointInfo,
    // the address of rubberLine and three nulls.
    return Call<route.dispatcher>(route.code, par1, par2, par3, par4, par5);
}

// Read-only inputs travel through the dispatchers' untyped values; the host does not write them.
template <typename T>
void* In(const T& value)
{
    // The result points at the caller's own object, not at a copy, so that object must live until
    // the dispatcher returns.
    return const_cast<T*>(&value);
}

}  // namespace

// ---- The table --------------------------------------------------------------------------------------

void InstallHostFunctionTable(const void* source)
{
    if (source == nullptr)
        return;
    // The byte count comes from the destination, so the copy cannot overrun it; the source must be
    // at least as long, which cannot be checked here.
    std::memcpy(gTable.entries, source, sizeof gTable.entries);
    // Set after the copy, so the flag never vouches for entries that are not there yet. The stored
    // context is left as it was.
    gTable.present = true;
}

bool IsHostFunctionTablePresent() { return gTable.present; }

void SetHostContext(API_HostContext context) { gTable.context = context; }

API_HostContext GetHostContext() { return gTable.context; }

// Assigning a fresh value clears entries, flag and context together, so a test cannot inherit a
// context from the one before.
void ResetHostFunctionTable() { gTable = HostFunctionTable{}; }

const HostFunctionTable& GetHostFunctionTable() { return gTable; }

// ---- Elements ---------------------------------------------------------------------------------------

GSErrCode HostGetElement(API_ElementRecord* element, UInt32 mask)
{
    return Call<HostOperation::HostGetElement>(element, mask);
}

GSErrCode HostGetElementHeader(API_ElementHeader* header)
{
    return Call<HostOperation::HostGetElementHeader>(header);
}

GSErrCode HostGetElementDefaults(API_ElementRecord* element, API_ElementExtraData* extra)
{
    return Call<HostOperation::HostGetElementDefaults>(element, extra);
}

GSErrCode HostGetElementExtraData(const API_Guid& guid, API_ElementExtraData* extra, UInt32 mask)
{
    // Guids are taken by reference and passed on by address, so these wrappers cannot be called
    // without one, while the optional records stay pointers that may be null.
    return Call<HostOperation::HostGetElementExtraData>(&guid, extra, mask);
}

GSErrCode HostCreateElement(API_ElementRecord* element, API_ElementExtraData* extra)
{
    return Call<HostOperation::HostCreateElement>(element, extra);
}

GSErrCode HostChangeElement(API_ElementRecord* element, const API_ElementRecord& mask, API_ElementExtraData* extra,
                            UInt32 extraMask, bool withDelete)
{
    // The mask comes second here but last in HostChangeElementDefaults. Each wrapper follows the
    // order of its own entry, so the arguments cannot be carried over from one call to the other.
    return Call<HostOperation::HostChangeElement>(element, &mask, extra, extraMask, withDelete);
}

GSErrCode HostChangeElementDefaults(API_ElementRecord* element, API_ElementExtraData* extra,
                                    const API_ElementRecord& mask)
{
    // There is no extraMask in this form: whether the parameter list is replaced depends on extra
    // alone.
    return Call<HostOperation::HostChangeElementDefaults>(element, extra, &mask);
}

GSErrCode HostDeleteElements(const GS::Array<API_Guid>& elements)
{
    return Call<HostOperation::HostDeleteElements>(&elements);
}

GSErrCode HostGetElementBeforeChange(API_ElementRecord* element, API_ElementExtraData* extra,
                                     const UInt32* extraMask, const API_Guid* elementGuid)
{
    // Both optional pointers go through as they are, because null has a meaning of its own for
    // each: all parts for extraMask, the notified element for elementGuid.
    return Call<HostOperation::HostGetElementBeforeChange>(element, extra, extraMask, elementGuid);
}

GSErrCode HostDisposeElementExtraData(API_ElementExtraData* extra)
{
    return Call<HostOperation::HostDisposeElementExtraData>(extra);
}

GSErrCode HostGetWallRelation(const API_Guid& wall, const API_ElemTypeRecord& relatedType,
                              API_WallRelationRecord* relation, UInt32 mask)
{
    return Call<HostOperation::HostGetWallRelation>(&wall, &relatedType, relation, mask);
}

GSErrCode HostDisposeWallRelation(API_WallRelationRecord* relation)
{
    return Call<HostOperation::HostDisposeWallRelation>(relation);
}

GSErrCode HostNeigToElementType(UInt32 neigID, UInt32* type)
{
    return Call<HostOperation::HostNeigToElementType>(neigID, type);
}

GSErrCode HostGetElementTypeName(const API_ElemTypeRecord& type, GS::UniString* name)
{
    return Call<HostOperation::HostGetElementTypeName>(&type, name);
}

GSErrCode HostElementToolCommand(const GS::Array<API_Guid>& elements, UInt32 command)
{
    // With interface 26 this is also the last step of HostSetSuspendGroups, which passes an empty
    // list.
    return Call<HostOperation::HostElementToolCommand>(&elements, command);
}

// ---- Links and events -------------------------------------------------------------------------------

GSErrCode HostGetLinks(const API_Guid& element, GS::Array<API_Guid>* linked)
{
    return Call<HostOperation::HostGetLinks>(&element, linked);
}

GSErrCode HostGetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags)
{
    return Call<HostOperation::HostGetLinkFlags>(&from, &to, flags);
}

GSErrCode HostLinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    return Call<HostOperation::HostLinkElements>(&from, &to, flags);
}

GSErrCode HostUnlinkElements(const API_Guid& from, const API_Guid& to)
{
    return Call<HostOperation::HostUnlinkElements>(&from, &to);
}

GSErrCode HostAttachElementObserver(const API_Guid& element, UInt32 flags)
{
    return Call<HostOperation::HostAttachElementObserver>(&element, flags);
}

GSErrCode HostInstallElementObserver(API_ElementEventHandlerProc handler)
{
    // Installing the handler is one half of the subscription; events arrive for elements that were
    // also given to HostAttachElementObserver.
    return Call<HostOperation::HostInstallElementObserver>(handler);
}

GSErrCode HostCatchNewElements(const API_ToolboxItemRecord& item, API_ElementEventHandlerProc handler)
{
    // The address is needed during the call alone, so a caller may pass a temporary, as
    // InitializeAddOn does with ToolOf.
    return Call<HostOperation::HostCatchNewElements>(&item, handler);
}

GSErrCode HostCatchProjectEvents(UInt32 eventMask, API_ProjectEventHandlerProc handler)
{
    return Call<HostOperation::HostCatchProjectEvents>(eventMask, handler);
}

GSErrCode HostCatchSelectionChange(API_SelectionChangeHandlerProc handler)
{
    return Call<HostOperation::HostCatchSelectionChange>(handler);
}

// ---- 3D ---------------------------------------------------------------------------------------------

GSErrCode HostGet3DInfo(const API_ElementHeader& elemHead, API_3DInfoRecord* info3D)
{
    return Call<HostOperation::HostGet3DInfo>(&elemHead, info3D);
}

GSErrCode HostGet3DComponent(API_3DComponentRecord* component)
{
    return Call<HostOperation::HostGet3DComponent>(component);
}

// ---- Input ------------------------------------------------------------------------------------------

GSErrCode HostGetSelection(API_SelectionInfo* info, GS::Array<API_Neig>* selected, bool onlyEditable,
                           bool ignorePartial, UInt32 maxCount)
{
    return Call<HostOperation::HostGetSelection>(info, selected, onlyEditable, ignorePartial, maxCount);
}

GSErrCode HostDeselectAll() { return Call<HostOperation::HostDeselectAll>(); }

GSErrCode HostGetPoint(API_GetPointRecord* pointInfo, API_RubberLineInputProc rubberLine)
{
    // The dispatcher takes data pointers, so the callback travels as the address of this parameter
    // and not as the function pointer itself. The parameter stays alive while the host waits for
    // the click. Without a callback the second value is still non-null and points to a null
    // function pointer.
    return Dispatch<HostOperation::HostGetPoint>(pointInfo, &rubberLine);
}

GSErrCode HostDrawRubberLine(const API_RubberLineRecord& line)
{
    return Dispatch<HostOperation::HostDrawRubberLine>(In(line));
}

GSErrCode HostZoomToBox(const API_Box& box, const API_Box3D* box3D, API_Box* shownBefore)
{
    // box3D may be null, so its constness is cast away on the pointer directly; In takes a
    // reference and would need it dereferenced first.
    return Dispatch<HostOperation::HostZoomToBox>(In(box), const_cast<API_Box3D*>(box3D), shownBefore);
}

GSErrCode HostOpenToolSettingsDialog(const API_ToolboxItemRecord& item)
{
    return Dispatch<HostOperation::HostOpenToolSettingsDialog>(In(item));
}

// ---- Libraries --------------------------------------------------------------------------------------

GSErrCode HostSearchLibraryPart(API_LibraryPartRecord* part, bool byName, bool includePlaceholders)
{
    return Call<HostOperation::HostSearchLibraryPart>(part, byName, includePlaceholders);
}

GSErrCode HostGetLibraryPartParameters(Int32 libIndex, double* a, double* b, GSHandle* params)
{
    return Call<HostOperation::HostGetLibraryPartParameters>(libIndex, a, b, params);
}

GSErrCode HostDisposeParameterHandle(GSHandle* params)
{
    return Call<HostOperation::HostDisposeParameterHandle>(params);
}

GSErrCode HostOpenParameters(const API_ParameterOwnerRecord& owner)
{
    // After a success the session stays open, so the caller has to reach HostCloseParameters on
    // its error paths too before another owner can be opened.
    return Dispatch<HostOperation::HostOpenParameters>(In(owner));
}

GSErrCode HostGetActualParameters(API_ActualParametersRecord* params)
{
    return Dispatch<HostOperation::HostGetActualParameters>(params);
}

GSErrCode HostCloseParameters() { return Dispatch<HostOperation::HostCloseParameters>(); }

GSErrCode HostRunParameterScript(const API_ElementHeader& header, UInt32 flags)
{
    // The flags go by address, as the dispatcher expects a pointer in each value. The local copy
    // is enough because it outlives the call.
    return Dispatch<HostOperation::HostRunParameterScript>(In(header), &flags);
}

GSErrCode HostAddLibraryFolder(const IO::Location& folder)
{
    return Dispatch<HostOperation::HostAddLibraryFolder>(const_cast<IO::Location*>(&folder));
}

GSErrCode HostGetLibraryGlobalSettings(API_LibraryGlobalSettings* settings)
{
    return Dispatch<HostOperation::HostGetLibraryGlobalSettings>(settings);
}

GSErrCode HostChangeLibraryGlobalSettings(const API_LibraryGlobalSettings& settings)
{
    return Dispatch<HostOperation::HostChangeLibraryGlobalSettings>(In(settings));
}

GSErrCode HostGetStorySettings(API_StorySettings* stories, UInt32 mask)
{
    // As with the script flags, mask is sent as the address of the local copy; a mask of 0 is
    // therefore a pointer to zero, not a null value.
    return Dispatch<HostOperation::HostGetStorySettings>(stories, &mask);
}

GSErrCode HostGetProjectInfo(API_ProjectInfo* info) { return Dispatch<HostOperation::HostGetProjectInfo>(info); }

void DisposeLibraryGlobalSettings(API_LibraryGlobalSettings* settings)
{
    if (settings == nullptr)
        return;
    // Every entry of the table, not only those in use: a list the host left beyond entryCount would
    // otherwise leak.
    for (API_LibraryGlobalEntry& entry : settings->entries) {
        // Skipping null handles saves a host call for unused entries. The release sets the handle
        // to null, so calling this function twice on the same record frees nothing twice.
        if (entry.params != nullptr)
            HostDisposeParameterHandle(&entry.params);
    }
    // With the count at 0, code that walks the record by entryCount no longer visits entries whose
    // lists are gone.
    settings->entryCount = 0;
}

// ---- Shell ------------------------------------------------------------------------------------------

GSErrCode HostKeepInMemory(bool keep) { return Call<HostOperation::HostKeepInMemory>(keep); }

GSErrCode HostRegisterMenu(Int32 menuResId, Int32 promptResId, UInt32 position, Int32 flags)
{
    return Call<HostOperation::HostRegisterMenu>(menuResId, promptResId, position, flags);
}

GSErrCode HostInstallMenuHandler(Int32 menuResId, API_MenuCommandProc handler)
{
    return Call<HostOperation::HostInstallMenuHandler>(menuResId, handler);
}

GSErrCode HostRegisterEmbeddedLibrary() { return Call<HostOperation::HostRegisterEmbeddedLibrary>(); }

GSErrCode HostRegisterPalette(const API_PaletteRegistration& registration)
{
    return Call<HostOperation::HostRegisterPalette>(&registration);
}

GSErrCode HostUnregisterPalette(UInt32 referenceId)
{
    return Call<HostOperation::HostUnregisterPalette>(referenceId);
}

GSErrCode HostRunUndoableCommand(const GS::UniString& undoText, const std::function<GSErrCode()>& command)
{
    // The host calls this back on its side of the boundary; nothing the command throws may cross it.
    const std::function<GSErrCode()> guarded = [&command]() -> GSErrCode {
        try {
            // The command's own result is passed on unchanged, so an error code it returns reaches
            // the host as the result of the step. Capturing command by reference is enough, as the
            // step runs before the outer call returns.
            return command();
        } catch (const std::exception& e) {
            DBPrintf("Undoable command failed: %s\n", e.what());
        } catch (...) {
            DBPrintf("Undoable command failed\n");
        }
        // Reached only after an exception. The host sees an ordinary failed step with
        // APIERR_GENERAL, and the details go to the debug output.
        return APIERR_GENERAL;
    };
    // The host receives the address of the wrapped function, not of command itself. If the entry
    // is empty, the command does not run at all and the caller gets APIERR_NOTSUPPORTED.
    return Call<HostOperation::HostRunUndoableCommand>(&undoText, &guarded);
}

GSErrCode HostIsSuspendGroupsOn(bool* on) { return Dispatch<HostOperation::HostIsSuspendGroupsOn>(on); }

GSErrCode HostSetSuspendGroups(bool on)
{
#if ORNAVO_HOST_INTERFACE >= 28
    // on is this function's own copy, so its address can be handed over without touching the
    // caller's variable.
    return Dispatch<HostOperation::HostSetSuspendGroups>(&on);
#else
    // The starting value is never used for a decision: the comparison is reached only after the
    // state was read with success.
    bool current = false;
    const GSErrCode err = HostIsSuspendGroupsOn(&current);
    // A toggle with an unknown starting state could switch the wrong way, so a failed read ends
    // the function here.
    if (err != NoError)
        return err;
    // The command below flips the state, so it may run only when the two differ. With on true and
    // current true, a toggle would switch suspension off; with on true and current false, it
    // switches it on as wanted.
    if (current == on)
        return NoError;
    return HostElementToolCommand(GS::Array<API_Guid>(), ACAPI::ToolCommandSuspendGroups);
#endif
}

GSErrCode HostWriteReport(const GS::UniString& text, bool alert)
{
    return Call<HostOperation::HostWriteReport>(&text, alert);
}

GSErrCode HostGetMainWindow(API_WindowHandle* window) { return Dispatch<HostOperation::HostGetMainWindow>(window); }

GSErrCode HostGetOwnLocation(IO::Location* location)
{
    return Call<HostOperation::HostGetOwnLocation>(location);
}

GSErrCode HostGetOwnResModule(GSResModule* module) { return Call<HostOperation::HostGetOwnResModule>(module); }

GSErrCode HostGetResourceString(Int32 listId, Int32 index, GSResModule module, GS::UniString* text)
{
    return Call<HostOperation::HostGetResourceString>(listId, index, module, text);
}
