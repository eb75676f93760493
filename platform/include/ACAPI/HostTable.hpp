// The host function table: which operations it holds, where each sits for each host interface
// version, the function-pointer type of every entry and the four-character selector codes.
// Host and add-on both build against this one layout; the add-on copies the table whole at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Environment.hpp"
#include "ACAPI/FourCharCode.hpp"
#include "ACAPI/HostContext.hpp"
#include "ACAPI/LibraryGlobalSettings.hpp"
#include "ACAPI/LibraryPart.hpp"
#include "ACAPI/MenuCommand.hpp"
#include "ACAPI/Model3D.hpp"
#include "ACAPI/Neig.hpp"
#include "ACAPI/Palette.hpp"
#include "ACAPI/ParameterOwner.hpp"
#include "ACAPI/PointInput.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "ACAPI/ProjectInfo.hpp"
#include "ACAPI/RubberLine.hpp"
#include "ACAPI/Selection.hpp"
#include "ACAPI/StorySettings.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "ACAPI/WallRelation.hpp"
#include "ACAPI/Window.hpp"
#include "GS/Handle.hpp"
#include "GS/ResModule.hpp"
#include "GS/Types.hpp"

namespace GS {
template <typename T>
class Array;
class UniString;
}  // namespace GS
namespace IO {
class Location;
}

namespace ACAPI {

// Every host operation, and the four selector dispatchers. Operations reached through a selector
// have no entry of their own (see GetSelectorRoute); all others, dispatchers included, have a slot.
// The order here is the identity of an operation: slots are derived from it (see GetEntrySlot), so
// new operations are appended before Count.
enum class HostOperation : UInt32 {
    // Elements
    HostGetElement,
    HostGetElementHeader,
    HostGetElementDefaults,
    HostGetElementExtraData,
    HostCreateElement,
    HostChangeElement,
    HostChangeElementDefaults,
    HostDeleteElements,
    HostGetElementBeforeChange,
    HostDisposeElementExtraData,
    HostGetWallRelation,
    HostDisposeWallRelation,
    HostNeigToElementType,
    HostGetElementTypeName,
    HostElementToolCommand,
    // Links and events
    HostGetLinks,
    HostGetLinkFlags,
    HostLinkElements,
    HostUnlinkElements,
    HostAttachElementObserver,
    HostInstallElementObserver,
    HostCatchNewElements,
    HostCatchProjectEvents,
    HostCatchSelectionChange,
    // 3D
    HostGet3DInfo,
    HostGet3DComponent,
    // Input
    HostGetSelection,
    HostDeselectAll,
    HostGetPoint,
    HostDrawRubberLine,
    HostZoomToBox,
    HostOpenToolSettingsDialog,
    // Libraries
    HostSearchLibraryPart,
    HostGetLibraryPartParameters,
    HostDisposeParameterHandle,
    HostOpenParameters,
    HostGetActualParameters,
    HostCloseParameters,
    HostRunParameterScript,
    HostAddLibraryFolder,
    HostGetLibraryGlobalSettings,
    HostChangeLibraryGlobalSettings,
    HostGetStorySettings,
    HostGetProjectInfo,
    // Shell
    HostKeepInMemory,
    HostRegisterMenu,
    HostInstallMenuHandler,
    HostRegisterEmbeddedLibrary,
    HostRegisterPalette,
    HostUnregisterPalette,
    HostRunUndoableCommand,
    HostIsSuspendGroupsOn,
    HostSetSuspendGroups,
    HostWriteReport,
    HostGetMainWindow,
    HostGetOwnLocation,
    HostGetOwnResModule,
    HostGetResourceString,
    // The selector dispatchers: environment and project requests; interactive input; library-part
    // parameter sessions; the view.
    HostEnvironmentDispatch,
    HostInputDispatch,
    HostParameterDispatch,
    HostViewDispatch,

    Count
};

constexpr UInt32 HostOperationCount = static_cast<UInt32>(HostOperation::Count);

constexpr UInt32 ToIndex(HostOperation op) { return static_cast<UInt32>(op); }
constexpr HostOperation OperationAt(UInt32 index) { return static_cast<HostOperation>(index); }

// The operation's name as the add-on calls it ("HostGetElement"); "?" outside the enum.
const char* GetHostOperationName(HostOperation op);

// ---- Table sizes ------------------------------------------------------------------------------------

// One entry is one code address.
using HostEntry = void (*)();
static_assert(sizeof(HostEntry) == 8, "the host table is laid out for 64-bit code addresses");

constexpr UInt32 HostEntryCount26 = 625;
constexpr UInt32 HostEntryCount28 = 643;

constexpr bool IsKnownHostInterface(int hostInterface) { return hostInterface == 26 || hostInterface == 28; }

// Entries of the table for that interface version; 0 for an unknown version.
constexpr UInt32 GetHostEntryCount(int hostInterface)
{
    return hostInterface == 26 ? HostEntryCount26 : hostInterface == 28 ? HostEntryCount28 : 0;
}

constexpr std::size_t GetHostTableByteSize(int hostInterface)
{
    return std::size_t{GetHostEntryCount(hostInterface)} * sizeof(HostEntry);
}

// ---- Selector codes ---------------------------------------------------------------------------------

// First dispatcher: environment, project and settings requests.
constexpr UInt32 SelectorMainWindow = FourCharCode("hWND");
constexpr UInt32 SelectorProjectInfo = FourCharCode("PROJ");
constexpr UInt32 SelectorGetLibraryGlobalSettings = FourCharCode("GDOP");
constexpr UInt32 SelectorChangeLibraryGlobalSettings = FourCharCode("CDOP");
constexpr UInt32 SelectorAddLibraryFolder = FourCharCode("ALIB");
constexpr UInt32 SelectorIsSuspendGroupsOn = FourCharCode("ISSG");
constexpr UInt32 SelectorGetStorySettings = FourCharCode("GSTO");
constexpr UInt32 SelectorSetSuspendGroups = FourCharCode("CSPG");  // host interface 28 only
// Second dispatcher: interactive input.
constexpr UInt32 SelectorDrawRubberLine = FourCharCode("DRLI");
constexpr UInt32 SelectorGetPoint = FourCharCode("IPOI");
constexpr UInt32 SelectorToolSettingsDialog = FourCharCode("SETD");
// Third dispatcher: parameter sessions and scripts.
constexpr UInt32 SelectorCloseParameters = FourCharCode("CPAR");
constexpr UInt32 SelectorGetActualParameters = FourCharCode("GPAR");
constexpr UInt32 SelectorOpenParameters = FourCharCode("OPAR");
constexpr UInt32 SelectorRunParameterScript = FourCharCode("RPAS");
// Fourth dispatcher: the view.
constexpr UInt32 SelectorZoomToBox = FourCharCode("ZOOM");

// The element tool command that toggles group suspension (how interface 26 sets it).
constexpr UInt32 ToolCommandSuspendGroups = FourCharCode("SUSP");

// How an operation is reached through a dispatcher: which dispatcher, with which code.
struct SelectorRoute {
    HostOperation dispatcher;
    UInt32 code;
};

// Every selector operation: its dispatcher and code, and whether interface 26 has it too.
struct SelectorOperation {
    HostOperation op;
    HostOperation dispatcher;
    UInt32 code;
    bool interface28Only;
};

constexpr SelectorOperation SelectorOperations[] = {
    {HostOperation::HostGetMainWindow, HostOperation::HostEnvironmentDispatch, SelectorMainWindow, false},
    {HostOperation::HostGetProjectInfo, HostOperation::HostEnvironmentDispatch, SelectorProjectInfo, false},
    {HostOperation::HostGetLibraryGlobalSettings, HostOperation::HostEnvironmentDispatch,
     SelectorGetLibraryGlobalSettings, false},
    {HostOperation::HostChangeLibraryGlobalSettings, HostOperation::HostEnvironmentDispatch,
     SelectorChangeLibraryGlobalSettings, false},
    {HostOperation::HostAddLibraryFolder, HostOperation::HostEnvironmentDispatch, SelectorAddLibraryFolder, false},
    {HostOperation::HostIsSuspendGroupsOn, HostOperation::HostEnvironmentDispatch, SelectorIsSuspendGroupsOn, false},
    {HostOperation::HostGetStorySettings, HostOperation::HostEnvironmentDispatch, SelectorGetStorySettings, false},
    {HostOperation::HostSetSuspendGroups, HostOperation::HostEnvironmentDispatch, SelectorSetSuspendGroups, true},
    {HostOperation::HostDrawRubberLine, HostOperation::HostInputDispatch, SelectorDrawRubberLine, false},
    {HostOperation::HostGetPoint, HostOperation::HostInputDispatch, SelectorGetPoint, false},
    {HostOperation::HostOpenToolSettingsDialog, HostOperation::HostInputDispatch, SelectorToolSettingsDialog, false},
    {HostOperation::HostCloseParameters, HostOperation::HostParameterDispatch, SelectorCloseParameters, false},
    {HostOperation::HostGetActualParameters, HostOperation::HostParameterDispatch, SelectorGetActualParameters, false},
    {HostOperation::HostOpenParameters, HostOperation::HostParameterDispatch, SelectorOpenParameters, false},
    {HostOperation::HostRunParameterScript, HostOperation::HostParameterDispatch, SelectorRunParameterScript, false},
    {HostOperation::HostZoomToBox, HostOperation::HostViewDispatch, SelectorZoomToBox, false},
};

// True with the route when the operation goes through a dispatcher in that interface version.
constexpr bool GetSelectorRoute(HostOperation op, int hostInterface, SelectorRoute* route)
{
    for (const SelectorOperation& s : SelectorOperations) {
        if (s.op != op)
            continue;
        if (s.interface28Only && hostInterface != 28)
            return false;
        if (route != nullptr)
            *route = SelectorRoute{s.dispatcher, s.code};
        return true;
    }
    return false;
}

constexpr bool IsSelectorOperation(HostOperation op, int hostInterface)
{
    return GetSelectorRoute(op, hostInterface, nullptr);
}

// True when the add-on builds the operation from other operations and the table holds no entry for
// it: interface 26 sets group suspension by reading the state and toggling it with the element tool
// command 'SUSP'.
constexpr bool IsComposedOperation(HostOperation op, int hostInterface)
{
    return hostInterface == 26 && op == HostOperation::HostSetSuspendGroups;
}

// ---- Slots ------------------------------------------------------------------------------------------

constexpr Int32 NoSlot = -1;

// The entry index of an operation that has its own entry, NoSlot for a selector operation, an
// operation outside the enum or an unknown version. Numbering:
//   interface 26: operation k (its enum index) sits at slot 3 + 8·k, ascending;
//   interface 28: operation k sits at slot 640 - 9·k, descending (the reverse order, other gaps).
// Every other slot is empty. Selector and composed operations take no slot, but their numbers stay
// reserved so that the rule stays one line.
constexpr Int32 GetEntrySlot(HostOperation op, int hostInterface)
{
    const UInt32 k = ToIndex(op);
    if (k >= HostOperationCount || IsSelectorOperation(op, hostInterface) || IsComposedOperation(op, hostInterface))
        return NoSlot;
    if (hostInterface == 26)
        return static_cast<Int32>(3 + 8 * k);
    if (hostInterface == 28)
        return static_cast<Int32>(640 - 9 * k);
    return NoSlot;
}

static_assert(GetEntrySlot(HostOperation::HostViewDispatch, 26) < Int32(HostEntryCount26), "26 slots in range");
static_assert(GetEntrySlot(HostOperation::HostViewDispatch, 28) >= 0, "28 slots in range");

// ---- Entry types ------------------------------------------------------------------------------------

// The function-pointer type of each entry, for interface version V (only the library part search
// differs). Context-taking entries take the host context first; records pass by pointer and stay
// the caller's. What each argument means is documented with the add-on's Host... function of the
// same name (Src/Ornavo/HostOperations.hpp).
template <HostOperation Op, int V>
struct HostEntryType {};

#define ORNAVO_HOST_ENTRY(op, ...)                     \
    template <int V>                                  \
    struct HostEntryType<HostOperation::op, V> {      \
        using type = GSErrCode (*)(__VA_ARGS__);      \
    };

// Elements
ORNAVO_HOST_ENTRY(HostGetElement, API_HostContext, API_ElementRecord* element, UInt32 mask)
ORNAVO_HOST_ENTRY(HostGetElementHeader, API_HostContext, API_ElementHeader* header)
ORNAVO_HOST_ENTRY(HostGetElementDefaults, API_HostContext, API_ElementRecord* element, API_ElementExtraData* extra)
ORNAVO_HOST_ENTRY(HostGetElementExtraData, API_HostContext, const API_Guid* guid, API_ElementExtraData* extra, UInt32 mask)
ORNAVO_HOST_ENTRY(HostCreateElement, API_HostContext, API_ElementRecord* element, API_ElementExtraData* extra)
ORNAVO_HOST_ENTRY(HostChangeElement, API_HostContext, API_ElementRecord* element, const API_ElementRecord* mask,
                  API_ElementExtraData* extra, UInt32 extraMask, bool withDelete)
ORNAVO_HOST_ENTRY(HostChangeElementDefaults, API_HostContext, API_ElementRecord* element, API_ElementExtraData* extra,
                  const API_ElementRecord* mask)
ORNAVO_HOST_ENTRY(HostDeleteElements, API_HostContext, const GS::Array<API_Guid>* elements)
ORNAVO_HOST_ENTRY(HostGetElementBeforeChange, API_HostContext, API_ElementRecord* element, API_ElementExtraData* extra,
                  const UInt32* extraMask, const API_Guid* elementGuid)
ORNAVO_HOST_ENTRY(HostDisposeElementExtraData, API_ElementExtraData* extra)
ORNAVO_HOST_ENTRY(HostGetWallRelation, API_HostContext, const API_Guid* wall, const API_ElemTypeRecord* relatedType,
                  API_WallRelationRecord* relation, UInt32 mask)
ORNAVO_HOST_ENTRY(HostDisposeWallRelation, API_WallRelationRecord* relation)
ORNAVO_HOST_ENTRY(HostNeigToElementType, API_HostContext, UInt32 neigID, UInt32* type)
ORNAVO_HOST_ENTRY(HostGetElementTypeName, API_HostContext, const API_ElemTypeRecord* type, GS::UniString* name)
ORNAVO_HOST_ENTRY(HostElementToolCommand, API_HostContext, const GS::Array<API_Guid>* elements, UInt32 command)
// Links and events
ORNAVO_HOST_ENTRY(HostGetLinks, API_HostContext, const API_Guid* element, GS::Array<API_Guid>* linked)
ORNAVO_HOST_ENTRY(HostGetLinkFlags, API_HostContext, const API_Guid* from, const API_Guid* to, UInt32* flags)
ORNAVO_HOST_ENTRY(HostLinkElements, API_HostContext, const API_Guid* from, const API_Guid* to, UInt32 flags)
ORNAVO_HOST_ENTRY(HostUnlinkElements, API_HostContext, const API_Guid* from, const API_Guid* to)
ORNAVO_HOST_ENTRY(HostAttachElementObserver, API_HostContext, const API_Guid* element, UInt32 flags)
ORNAVO_HOST_ENTRY(HostInstallElementObserver, API_HostContext, API_ElementEventHandlerProc handler)
ORNAVO_HOST_ENTRY(HostCatchNewElements, API_HostContext, const API_ToolboxItemRecord* item, API_ElementEventHandlerProc handler)
ORNAVO_HOST_ENTRY(HostCatchProjectEvents, API_HostContext, UInt32 eventMask, API_ProjectEventHandlerProc handler)
ORNAVO_HOST_ENTRY(HostCatchSelectionChange, API_HostContext, API_SelectionChangeHandlerProc handler)
// 3D
ORNAVO_HOST_ENTRY(HostGet3DInfo, API_HostContext, const API_ElementHeader* elemHead, API_3DInfoRecord* info3D)
ORNAVO_HOST_ENTRY(HostGet3DComponent, API_HostContext, API_3DComponentRecord* component)
// Input
ORNAVO_HOST_ENTRY(HostGetSelection, API_HostContext, API_SelectionInfo* info, GS::Array<API_Neig>* selected,
                  bool onlyEditable, bool ignorePartial, UInt32 maxCount)
ORNAVO_HOST_ENTRY(HostDeselectAll, API_HostContext)
// Libraries
ORNAVO_HOST_ENTRY(HostSearchLibraryPart, API_HostContext, API_LibraryPartRecordOf<V>* part, bool byName,
                  bool includePlaceholders)
ORNAVO_HOST_ENTRY(HostGetLibraryPartParameters, API_HostContext, Int32 libIndex, double* a, double* b, GSHandle* params)
ORNAVO_HOST_ENTRY(HostDisposeParameterHandle, GSHandle* params)
// Shell
ORNAVO_HOST_ENTRY(HostKeepInMemory, API_HostContext, bool keep)
ORNAVO_HOST_ENTRY(HostRegisterMenu, Int32 menuResId, Int32 promptResId, UInt32 position, Int32 flags)
ORNAVO_HOST_ENTRY(HostInstallMenuHandler, API_HostContext, Int32 menuResId, API_MenuCommandProc handler)
template <int V>
struct HostEntryType<HostOperation::HostRegisterEmbeddedLibrary, V> {
    using type = GSErrCode (*)();
};
ORNAVO_HOST_ENTRY(HostRegisterPalette, API_HostContext, const API_PaletteRegistration* registration)
ORNAVO_HOST_ENTRY(HostUnregisterPalette, API_HostContext, UInt32 referenceId)
ORNAVO_HOST_ENTRY(HostRunUndoableCommand, API_HostContext, const GS::UniString* undoText,
                  const std::function<GSErrCode()>* command)
ORNAVO_HOST_ENTRY(HostWriteReport, API_HostContext, const GS::UniString* text, bool alert)
ORNAVO_HOST_ENTRY(HostGetOwnLocation, API_HostContext, IO::Location* location)
ORNAVO_HOST_ENTRY(HostGetOwnResModule, GSResModule* module)
ORNAVO_HOST_ENTRY(HostGetResourceString, Int32 listId, Int32 index, GSResModule module, GS::UniString* text)
// A composed operation (HostSetSuspendGroups in 26) has no entry type: it has no entry.

// The four dispatchers: a code and up to five values. What each value points to is stated with the
// selector operation (Src/Ornavo/HostOperations.hpp); unused values are null. Read-only inputs are
// passed as void* too: the host does not change them.
ORNAVO_HOST_ENTRY(HostEnvironmentDispatch, API_HostContext, UInt32 code, void* par1, void* par2, void* par3, void* par4,
                  void* par5)
ORNAVO_HOST_ENTRY(HostInputDispatch, API_HostContext, UInt32 code, void* par1, void* par2, void* par3, void* par4, void* par5)
ORNAVO_HOST_ENTRY(HostParameterDispatch, API_HostContext, UInt32 code, void* par1, void* par2, void* par3, void* par4,
                  void* par5)
ORNAVO_HOST_ENTRY(HostViewDispatch, API_HostContext, UInt32 code, void* par1, void* par2, void* par3, void* par4, void* par5)

#undef ORNAVO_HOST_ENTRY

using HostDispatchEntry = GSErrCode (*)(API_HostContext context, UInt32 code, void* par1, void* par2, void* par3,
                                        void* par4, void* par5);

template <HostOperation Op, int V>
using HostEntryOf = typename HostEntryType<Op, V>::type;

// Whether an entry takes the host context first: all but the three disposes, the menu registration,
// the embedded-library registration and the two resource operations, which the host may be asked
// for before it has handed the context over (the register-menus and describe entries).
constexpr bool TakesHostContext(HostOperation op)
{
    switch (op) {
        case HostOperation::HostDisposeElementExtraData:
        case HostOperation::HostDisposeWallRelation:
        case HostOperation::HostDisposeParameterHandle:
        case HostOperation::HostRegisterMenu:
        case HostOperation::HostRegisterEmbeddedLibrary:
        case HostOperation::HostGetOwnResModule:
        case HostOperation::HostGetResourceString: return false;
        default: return true;
    }
}

// Stores a typed entry in a table slot, and reads it back.
template <HostOperation Op, int V>
inline HostEntry ToHostEntry(HostEntryOf<Op, V> fn)
{
    return reinterpret_cast<HostEntry>(fn);
}

template <HostOperation Op, int V>
inline HostEntryOf<Op, V> FromHostEntry(HostEntry entry)
{
    return reinterpret_cast<HostEntryOf<Op, V>>(entry);
}

}  // namespace ACAPI
