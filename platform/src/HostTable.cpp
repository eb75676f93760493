// Names of the host operations, for the host's reports (leaks, faults) and for test output.
#include "ACAPI/HostTable.hpp"

namespace ACAPI {

// Turns a host operation into the spelling of its enumerator, through a switch whose cases a local
// macro writes. The result is a string literal: it is never null, lives as long as the program and
// must not be freed. A value without a case of its own gives "?", so a report can print the result
// without checking it first. The function keeps no state and can be called from any thread.
const char* GetHostOperationName(HostOperation op)
{
    // There is no default label, so a compiler that checks switches over enumerations can warn
    // when an enumerator is added without a line here. A default would silence that warning, and
    // the new operation would quietly be reported as "?".
    switch (op) {
// One argument makes both the case label and, through the # operator, its text, so the two cannot
// drift apart: HostGetPoint expands to a case that returns "HostGetPoint". Renaming an enumerator
// without changing its line here fails to compile, and after the change the reported text follows
// the new name.
#define ORNAVO_HOST_OPERATION_NAME(name) \
    case HostOperation::name: return #name;
        // The order of the lines has no effect on the result. Listing an operation twice is a
        // compile error, because two case labels would have the same value. The macro is undefined
        // after the last entry, so it stays local to this switch.
        ORNAVO_HOST_OPERATION_NAME(HostGetElement)
        ORNAVO_HOST_OPERATION_NAME(HostGetElementHeader)
        ORNAVO_HOST_OPERATION_NAME(HostGetElementDefaults)
        ORNAVO_HOST_OPERATION_NAME(HostGetElementExtraData)
        ORNAVO_HOST_OPERATION_NAME(HostCreateElement)
        ORNAVO_HOST_OPERATION_NAME(HostChangeElement)
        ORNAVO_HOST_OPERATION_NAME(HostChangeElementDefaults)
        ORNAVO_HOST_OPERATION_NAME(HostDeleteElements)
        ORNAVO_HOST_OPERATION_NAME(HostGetElementBeforeChange)
        ORNAVO_HOST_OPERATION_NAME(HostDisposeElementExtraData)
        ORNAVO_HOST_OPERATION_NAME(HostGetWallRelation)
        ORNAVO_HOST_OPERATION_NAME(HostDisposeWallRelation)
        ORNAVO_HOST_OPERATION_NAME(HostNeigToElementType)
        ORNAVO_HOST_OPERATION_NAME(HostGetElementTypeName)
        ORNAVO_HOST_OPERATION_NAME(HostElementToolCommand)
        ORNAVO_HOST_OPERATION_NAME(HostGetLinks)
        ORNAVO_HOST_OPERATION_NAME(HostGetLinkFlags)
        ORNAVO_HOST_OPERATION_NAME(HostLinkElements)
        ORNAVO_HOST_OPERATION_NAME(HostUnlinkElements)
        ORNAVO_HOST_OPERATION_NAME(HostAttachElementObserver)
        ORNAVO_HOST_OPERATION_NAME(HostInstallElementObserver)
        ORNAVO_HOST_OPERATION_NAME(HostCatchNewElements)
        ORNAVO_HOST_OPERATION_NAME(HostCatchProjectEvents)
        ORNAVO_HOST_OPERATION_NAME(HostCatchSelectionChange)
        ORNAVO_HOST_OPERATION_NAME(HostGet3DInfo)
        ORNAVO_HOST_OPERATION_NAME(HostGet3DComponent)
        ORNAVO_HOST_OPERATION_NAME(HostGetSelection)
        ORNAVO_HOST_OPERATION_NAME(HostDeselectAll)
        ORNAVO_HOST_OPERATION_NAME(HostGetPoint)
        ORNAVO_HOST_OPERATION_NAME(HostDrawRubberLine)
        ORNAVO_HOST_OPERATION_NAME(HostZoomToBox)
        ORNAVO_HOST_OPERATION_NAME(HostOpenToolSettingsDialog)
        ORNAVO_HOST_OPERATION_NAME(HostSearchLibraryPart)
        ORNAVO_HOST_OPERATION_NAME(HostGetLibraryPartParameters)
        ORNAVO_HOST_OPERATION_NAME(HostDisposeParameterHandle)
        ORNAVO_HOST_OPERATION_NAME(HostOpenParameters)
        ORNAVO_HOST_OPERATION_NAME(HostGetActualParameters)
        ORNAVO_HOST_OPERATION_NAME(HostCloseParameters)
        ORNAVO_HOST_OPERATION_NAME(HostRunParameterScript)
        ORNAVO_HOST_OPERATION_NAME(HostAddLibraryFolder)
        ORNAVO_HOST_OPERATION_NAME(HostGetLibraryGlobalSettings)
        ORNAVO_HOST_OPERATION_NAME(HostChangeLibraryGlobalSettings)
        ORNAVO_HOST_OPERATION_NAME(HostGetStorySettings)
        ORNAVO_HOST_OPERATION_NAME(HostGetProjectInfo)
        ORNAVO_HOST_OPERATION_NAME(HostKeepInMemory)
        ORNAVO_HOST_OPERATION_NAME(HostRegisterMenu)
        ORNAVO_HOST_OPERATION_NAME(HostInstallMenuHandler)
        ORNAVO_HOST_OPERATION_NAME(HostRegisterEmbeddedLibrary)
        ORNAVO_HOST_OPERATION_NAME(HostRegisterPalette)
        ORNAVO_HOST_OPERATION_NAME(HostUnregisterPalette)
        ORNAVO_HOST_OPERATION_NAME(HostRunUndoableCommand)
        ORNAVO_HOST_OPERATION_NAME(HostIsSuspendGroupsOn)
        ORNAVO_HOST_OPERATION_NAME(HostSetSuspendGroups)
        ORNAVO_HOST_OPERATION_NAME(HostWriteReport)
        ORNAVO_HOST_OPERATION_NAME(HostGetMainWindow)
        ORNAVO_HOST_OPERATION_NAME(HostGetOwnLocation)
        ORNAVO_HOST_OPERATION_NAME(HostGetOwnResModule)
        ORNAVO_HOST_OPERATION_NAME(HostGetResourceString)
        ORNAVO_HOST_OPERATION_NAME(HostEnvironmentDispatch)
        ORNAVO_HOST_OPERATION_NAME(HostInputDispatch)
        ORNAVO_HOST_OPERATION_NAME(HostParameterDispatch)
        ORNAVO_HOST_OPERATION_NAME(HostViewDispatch)
#undef ORNAVO_HOST_OPERATION_NAME
        case HostOperation::Count: break;
    }
    // Reached for Count, which breaks out of the switch, and for a number cast to HostOperation
    // that matches no enumerator.
    return "?";
}

}  // namespace ACAPI
