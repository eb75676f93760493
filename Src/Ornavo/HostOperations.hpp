// The add-on's side of the host boundary: its copy of the host function table, the stored host
// context, and one Host... function per host operation.
//
// Every Host... function calls its table entry, or its selector dispatcher with its four-character
// code, passing the host context first where the operation takes one. An empty entry, or a table not
// yet installed, answers APIERR_NOTSUPPORTED and does nothing. Otherwise the host's answer is returned
// as it is: 0 for success, else an APIERR_ code; on failure the caller's out records stay as the host
// left them, which for the zero-filled records that callers pass means null handles and zero values.
// All of them run on the host's thread, inside the host's calls of the add-on.
//
// Ownership: records and lists are the caller's. A handle or object that the host puts into a record
// becomes the caller's too, released as stated per operation (HostDisposeElementExtraData,
// HostDisposeWallRelation, HostDisposeParameterHandle, BMKillHandle, delete). Inputs are not kept by
// the host beyond the call unless stated (handlers it installs).
#pragma once

#include <functional>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/Coord.hpp"
#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/ElementMask.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Environment.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/HostContext.hpp"
#include "ACAPI/HostTable.hpp"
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
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/ResModule.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"

#ifndef ORNAVO_HOST_INTERFACE
#error "ORNAVO_HOST_INTERFACE (26 or 28) must be defined"
#endif
static_assert(ACAPI::IsKnownHostInterface(ORNAVO_HOST_INTERFACE), "ORNAVO_HOST_INTERFACE must be 26 or 28");

constexpr int HostInterfaceVersion = ORNAVO_HOST_INTERFACE;

// The library part record in the layout of this build's interface version.
using API_LibraryPartRecord = API_LibraryPartRecordOf<ORNAVO_HOST_INTERFACE>;

// The add-on's copy of the host's table. Written only by the load export and the entry functions.
struct HostFunctionTable {
    static constexpr UInt32 EntryCount = ACAPI::GetHostEntryCount(HostInterfaceVersion);

    ACAPI::HostEntry entries[EntryCount];  // copied whole from the host; a null entry is unsupported
    bool present;                          // false until the host's table has been copied
    API_HostContext context;               // from the initialise entry; null before it and after shut-down
};
static_assert(sizeof(HostFunctionTable::entries) == ACAPI::GetHostTableByteSize(HostInterfaceVersion),
              "the copy holds exactly the host's table");

// ---- The table --------------------------------------------------------------------------------------

// Copies the host's whole table (5,000 bytes for interface 26, 5,144 for 28) from source and marks it
// present. source must hold that many bytes; the host keeps it. A null source changes nothing.
// Called by the load export SetImportedFuncAddrs.
void InstallHostFunctionTable(const void* source);

bool IsHostFunctionTablePresent();

// The context that every context-taking operation passes first. Stored by the initialise entry,
// cleared (null) by the shut-down entry.
void SetHostContext(API_HostContext context);
API_HostContext GetHostContext();

// Back to the state before load: every entry empty, table absent, context null. For tests.
void ResetHostFunctionTable();

// Read access to the copy, for the entry functions and for tests.
const HostFunctionTable& GetHostFunctionTable();

// ---- Elements ---------------------------------------------------------------------------------------

// Reads the element that element->header.guid names into *element (a zero-filled record with the guid
// set). mask 0 reads the whole record (the only form used). Failure: the element is not there or not
// readable; the record stays as passed.
GSErrCode HostGetElement(API_ElementRecord* element, UInt32 mask);

// Reads only the header of the element that header->guid names.
GSErrCode HostGetElementHeader(API_ElementHeader* header);

// Reads a tool's defaults: element->header.type and .variation name the tool (the Object tool is type
// 6 with variation API_ObjectVariation, or 0 for the type's plain tool). With extra not null, the default parameter list is put into
// extra->params; the caller releases it with HostDisposeParameterHandle.
GSErrCode HostGetElementDefaults(API_ElementRecord* element, API_ElementExtraData* extra);

// Reads the parts of the element's extra data that mask asks for (API_ExtraPolygon,
// API_ExtraParameters, ...) into *extra, a zero-filled record. The caller releases every handle with
// HostDisposeElementExtraData, also after a failure.
GSErrCode HostGetElementExtraData(const API_Guid& guid, API_ElementExtraData* extra, UInt32 mask);

// Creates an element from *element (header type, story and form) and, for an object, the parameter
// list in extra->params (extra may be null). The host writes the new element's guid into
// element->header.guid. The host copies what it keeps: extra stays the caller's.
GSErrCode HostCreateElement(API_ElementRecord* element, API_ElementExtraData* extra);

// Changes the element that element->header.guid names: the fields marked in mask (a mask record,
// ACAPI/ElementMask.hpp) take element's values; the parts of extra that extraMask names replace the
// element's. withDelete true: the replaced parts are released by the host, nothing is merged. extra
// stays the caller's. Failure: nothing changed.
GSErrCode HostChangeElement(API_ElementRecord* element, const API_ElementRecord& mask, API_ElementExtraData* extra,
                            UInt32 extraMask, bool withDelete);

// Changes a tool's defaults (the tool as in HostGetElementDefaults): the fields marked in mask take
// element's values; extra->params, when given, becomes the default parameter list (copied; extra stays
// the caller's).
GSErrCode HostChangeElementDefaults(API_ElementRecord* element, API_ElementExtraData* extra,
                                    const API_ElementRecord& mask);

// Deletes the listed elements, with what they own and their links.
GSErrCode HostDeleteElements(const GS::Array<API_Guid>& elements);

// Only while an element notification runs: the record of the element as it was before the change
// being notified, into *element (zero-filled). elementGuid null: the notified element. extra not null
// also asks for the earlier extra data (the parts extraMask names; all when extraMask is null),
// released by the caller with HostDisposeElementExtraData. Failure (no notification running, no
// earlier state): the records stay as passed.
GSErrCode HostGetElementBeforeChange(API_ElementRecord* element, API_ElementExtraData* extra,
                                     const UInt32* extraMask, const API_Guid* elementGuid);

// Releases every handle of *extra and sets it to null. Takes no context.
GSErrCode HostDisposeElementExtraData(API_ElementExtraData* extra);

// Reads the wall's relation to the elements of relatedType (walls: {1, 0, null guid}) into *relation,
// a zero-filled record; mask 0 asks for everything. The caller releases it with
// HostDisposeWallRelation, also after a failure. Failure: not a wall, or not there.
GSErrCode HostGetWallRelation(const API_Guid& wall, const API_ElemTypeRecord& relatedType,
                              API_WallRelationRecord* relation, UInt32 mask);

// Releases every handle of *relation, sets them to null and the counts to 0. Takes no context.
GSErrCode HostDisposeWallRelation(API_WallRelationRecord* relation);

// The element type (API_ElemTypeID) behind a neig id. Failure: an id the host does not know.
GSErrCode HostNeigToElementType(UInt32 neigID, UInt32* type);

// The host's display name of an element type into *name.
GSErrCode HostGetElementTypeName(const API_ElemTypeRecord& type, GS::UniString* name);

// Runs an element tool command on the listed elements (an empty list for commands that need none).
// ACAPI::ToolCommandSuspendGroups toggles group suspension.
GSErrCode HostElementToolCommand(const GS::Array<API_Guid>& elements, UInt32 command);

// ---- Links and events -------------------------------------------------------------------------------

// The elements that element links to, appended to *linked in the host's order (creation order).
GSErrCode HostGetLinks(const API_Guid& element, GS::Array<API_Guid>* linked);

// The flag of the link from → to into *flags. Failure: no such link; *flags stays as passed.
GSErrCode HostGetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags);

// Makes the link from → to with the flag. Failure: APIERR_LINKEXIST when it exists.
GSErrCode HostLinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags);

// Removes the link from → to. Failure: APIERR_LINKNOTEXIST.
GSErrCode HostUnlinkElements(const API_Guid& from, const API_Guid& to);

// Subscribes the add-on's element observer to the element's events; flags 0.
GSErrCode HostAttachElementObserver(const API_Guid& element, UInt32 flags);

// Installs the element observer: the host calls handler for events of subscribed elements. The host
// keeps the pointer until the add-on is unloaded.
GSErrCode HostInstallElementObserver(API_ElementEventHandlerProc handler);

// Installs handler for new elements made with the tool named by item (type and variation, rest zero).
GSErrCode HostCatchNewElements(const API_ToolboxItemRecord& item, API_ElementEventHandlerProc handler);

// Installs handler for the project events in eventMask (API_ProjectEventID bits).
GSErrCode HostCatchProjectEvents(UInt32 eventMask, API_ProjectEventHandlerProc handler);

// Installs handler, called after every change of the selection.
GSErrCode HostCatchSelectionChange(API_SelectionChangeHandlerProc handler);

// ---- 3D ---------------------------------------------------------------------------------------------

// The body range of an element's 3D model. elemHead names the element by its guid (every other field
// zero); info3D, zero-filled by the caller, receives the inclusive body index range. Caller: the
// element 3D model. Failure: the element has no 3D model to read; info3D is left as the host leaves it.
GSErrCode HostGet3DInfo(const API_ElementHeader& elemHead, API_3DInfoRecord* info3D);

// One component of a 3D model: component->kind and component->index (1-based; a body by its index in
// the info range, every other kind within the body asked for last) say which; the host fills the
// kind's fields. APIERR_DELETED: that body no longer exists. Nothing to release.
GSErrCode HostGet3DComponent(API_3DComponentRecord* component);

// ---- Input ------------------------------------------------------------------------------------------

// The selection: the summary into *info (zero-filled; its marquee handle is the caller's, released
// with BMKillHandle) and the selected elements appended to *selected. onlyEditable leaves out elements
// that cannot be edited, ignorePartial those selected only in part; maxCount 0 lists all. Failure:
// APIERR_NOSEL for an empty selection.
GSErrCode HostGetSelection(API_SelectionInfo* info, GS::Array<API_Neig>* selected, bool onlyEditable,
                           bool ignorePartial, UInt32 maxCount);

GSErrCode HostDeselectAll();

// Selector 'IPOI' (input dispatcher; par1 = pointInfo, par2 = points to rubberLine). Waits for the
// user's click: *pointInfo (zero-filled, prompt and cursor options set) receives the clicked point.
// While the cursor moves the host calls rubberLine (may be null) with the cursor position. Failure:
// APIERR_CANCEL when the user cancelled.
GSErrCode HostGetPoint(API_GetPointRecord* pointInfo, API_RubberLineInputProc rubberLine);

// Selector 'DRLI' (input dispatcher; par1 = line). Draws the rubber line; only during a point input.
GSErrCode HostDrawRubberLine(const API_RubberLineRecord& line);

// Selector 'ZOOM' (view dispatcher; par1 = box, par2 = box3D, par3 = shownBefore). Zooms the plan to
// box; box3D (may be null) also zooms the 3D window; shownBefore (may be null) receives the box shown
// before.
GSErrCode HostZoomToBox(const API_Box& box, const API_Box3D* box3D, API_Box* shownBefore);

// Selector 'SETD' (input dispatcher; par1 = item). Opens the tool's settings dialog and waits; the
// accepted settings become the tool's defaults. Failure: APIERR_CANCEL when the user cancelled.
GSErrCode HostOpenToolSettingsDialog(const API_ToolboxItemRecord& item);

// ---- Libraries --------------------------------------------------------------------------------------

// Finds the library part whose unique id part->uniqueId holds (its name, with byName) among the loaded
// libraries and fills the record. The host attaches a new IO::Location to part->location on success
// and may do so on failure; the caller deletes it and clears the field in either case.
// includePlaceholders also finds parts the project misses. Failure: APIERR_BADNAME, not found.
GSErrCode HostSearchLibraryPart(API_LibraryPartRecord* part, bool byName, bool includePlaceholders);

// The part's default sizes into *a and *b and its default parameter list into *params (the caller's,
// released with HostDisposeParameterHandle).
GSErrCode HostGetLibraryPartParameters(Int32 libIndex, double* a, double* b, GSHandle* params);

// Releases a parameter list, with the array handles of its entries, and sets *params to null. Takes
// no context.
GSErrCode HostDisposeParameterHandle(GSHandle* params);

// Selector 'OPAR' (parameter dispatcher; par1 = owner). Opens a parameter session on the owner's
// actual parameters; one session at a time, ended by HostCloseParameters.
GSErrCode HostOpenParameters(const API_ParameterOwnerRecord& owner);

// Selector 'GPAR' (parameter dispatcher; par1 = params). Copies the open session's sizes and list into
// *params (zero-filled); the list is the caller's, released with HostDisposeParameterHandle.
GSErrCode HostGetActualParameters(API_ActualParametersRecord* params);

// Selector 'CPAR' (parameter dispatcher; no values). Ends the open session.
GSErrCode HostCloseParameters();

// Selector 'RPAS' (parameter dispatcher; par1 = header, par2 = points to flags). Runs the parameter
// script of the object that header names; flags API_ScriptRunAfterCreation after making it.
GSErrCode HostRunParameterScript(const API_ElementHeader& header, UInt32 flags);

// Selector 'ALIB' (environment dispatcher; par1 = folder). Adds the folder to the project's libraries.
GSErrCode HostAddLibraryFolder(const IO::Location& folder);

// Selector 'GDOP' (environment dispatcher; par1 = settings). Reads the library-global settings into
// *settings (zero-filled). Every entry's parameter list is the caller's: release them all, e.g. with
// DisposeLibraryGlobalSettings, also after a failure.
GSErrCode HostGetLibraryGlobalSettings(API_LibraryGlobalSettings* settings);

// Selector 'CDOP' (environment dispatcher; par1 = settings). Stores the settings; the host copies the
// lists, which stay the caller's.
GSErrCode HostChangeLibraryGlobalSettings(const API_LibraryGlobalSettings& settings);

// Selector 'GSTO' (environment dispatcher; par1 = stories, par2 = points to mask). Reads the stories
// into *stories (zero-filled); mask 0 asks for everything. stories->stories is the caller's, released
// with BMKillHandle.
GSErrCode HostGetStorySettings(API_StorySettings* stories, UInt32 mask);

// Selector 'PROJ' (environment dispatcher; par1 = info). Fills *info (zero-filled); the caller deletes
// the four objects it points to.
GSErrCode HostGetProjectInfo(API_ProjectInfo* info);

// Releases every entry's parameter list of settings (HostDisposeParameterHandle) and empties it. Not
// a host operation: the release that goes with HostGetLibraryGlobalSettings.
void DisposeLibraryGlobalSettings(API_LibraryGlobalSettings* settings);

// ---- Shell ------------------------------------------------------------------------------------------

// true keeps the add-on loaded between the host's calls.
GSErrCode HostKeepInMemory(bool keep);

// Registers the menu of string list menuResId (prompts from promptResId, 0 for none) at position
// (API_MenuPosition); flags 0. Takes no context: called from the register-menus entry.
GSErrCode HostRegisterMenu(Int32 menuResId, Int32 promptResId, UInt32 position, Int32 flags);

// Installs handler for the items of the menu made from menuResId.
GSErrCode HostInstallMenuHandler(Int32 menuResId, API_MenuCommandProc handler);

// Makes the library carried among the add-on's resources known to the host. Takes no context: called
// from the register-menus entry, which may come before the context is handed over.
GSErrCode HostRegisterEmbeddedLibrary();

// Registers a modeless palette; the host calls registration.callback with its control messages.
GSErrCode HostRegisterPalette(const API_PaletteRegistration& registration);

GSErrCode HostUnregisterPalette(UInt32 referenceId);

// Runs command as one undoable step named undoText and returns the step's result (the command's, or
// the host's error when it could not run it). The command runs on the host's thread before this
// returns; an exception it throws is caught here (APIERR_GENERAL) and never reaches the host.
GSErrCode HostRunUndoableCommand(const GS::UniString& undoText, const std::function<GSErrCode()>& command);

// Selector 'ISSG' (environment dispatcher; par1 = on). Whether group suspension is on.
GSErrCode HostIsSuspendGroupsOn(bool* on);

// Switches group suspension to on. Interface 28: selector 'CSPG' (environment dispatcher; par1 =
// points to on), without reading the state first. Interface 26 has no such selector: the state is read
// with HostIsSuspendGroupsOn (its failure is returned, nothing changed), nothing is done when it is
// already as wanted, otherwise HostElementToolCommand with an empty list and 'SUSP' toggles it and its
// result is returned.
GSErrCode HostSetSuspendGroups(bool on);

// Writes text to the report window as it stands (never as a format); alert true shows it as an alert.
GSErrCode HostWriteReport(const GS::UniString& text, bool alert);

// Selector 'hWND' (environment dispatcher; par1 = window). The host's main window into *window.
GSErrCode HostGetMainWindow(API_WindowHandle* window);

// The add-on file's location into *location.
GSErrCode HostGetOwnLocation(IO::Location* location);

// The add-on's own resource module into *module. Takes no context, so the describe entry may use it.
GSErrCode HostGetOwnResModule(GSResModule* module);

// String index (1-based) of string list listId of module into *text. Takes no context.
GSErrCode HostGetResourceString(Int32 listId, Int32 index, GSResModule module, GS::UniString* text);
