// The exports, the entries and the handlers of the host boundary.
#include "Ornavo/AddOnMain.hpp"

#include <cstring>
#include <exception>
#include <memory>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Palette.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "ACAPI/ProjectInfo.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "GS/DebugPrint.hpp"
#include "GS/Guid.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "Ornavo/MenuCommands.hpp"
#include "RS/ResourceModule.hpp"
#include "operation/ElementEventHandler.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/OrnavoPalette.hpp"

namespace {

// Runs one entry's or handler's body; what it throws is told on the debug output and answered with
// failure, so that nothing unwinds into the host.
template <typename Body>
GSErrCode Guarded(const char* what, GSErrCode onException, const Body& body) noexcept
{
    // The body's own error codes pass through unchanged; onException replaces the result only when
    // something was thrown. Callers therefore choose a value that suits their slot: 0 for
    // describe, APIERR_GENERAL for the other entries, NoError for the two notification handlers.
    try {
        return body();
    } catch (const std::exception& e) {
        DBPrintf("Ornavo: %s: exception: %s\n", what, e.what());
    } catch (...) {
        DBPrintf("Ornavo: %s: unknown exception\n", what);
    }
    return onException;
}

API_ToolboxItemRecord ToolOf(UInt32 type)
{
    // Value initialisation zeroes the whole record first, because the host matches on type and
    // variation and expects the remaining fields to be zero. ToolOf(72) gives type 72, variation
    // 0.
    API_ToolboxItemRecord item{};
    item.type = type;
    item.variation = 0;
    return item;
}

}  // namespace

// ---- Exports ----------------------------------------------------------------------------------------

extern "C" void GetExportedFuncAddrs(AddOnEntryTable* table)
{
    if (table == nullptr)
        return;
    // Clearing comes before the assignments, so a field that is not set below reaches the host as
    // zero and not as leftover memory.
    std::memset(static_cast<void*>(table), 0, sizeof *table);
    // The same constant sizes the copy of the host's table, so the version announced here and the
    // layout used later cannot drift apart.
    table->versionWord = ACAPI::EntryTableVersionWord(HostInterfaceVersion);
    table->describe = &DescribeEntry;
    table->registerMenus = &RegisterMenusEntry;
    table->initialize = &InitializeEntry;
    table->shutdown = &ShutdownEntry;
    table->release = ACAPI::EntryTableRelease(HostInterfaceVersion);
}

extern "C" GSErrCode SetImportedFuncAddrs(const void* source)
{
    // A null table cannot be copied; answering success would leave the add-on without a host.
    if (source == nullptr)
        return APIERR_BADPARS;
    // From here on the presence check in the entries passes. The context is still null until
    // InitializeEntry stores it.
    InstallHostFunctionTable(source);
    return NoError;
}

// ---- Entries ----------------------------------------------------------------------------------------

GSErrCode DescribeEntry(API_EnvironmentRecord* environment)
{
    if (!IsHostFunctionTablePresent())
        return 0;
    // An exception is answered like a missing table, with 0, which the host can tell apart from
    // API_AddOnReady.
    return Guarded("describe", 0, [&] { return DescribeAddOn(environment); });
}

GSErrCode RegisterMenusEntry(void*)
{
    if (!IsHostFunctionTablePresent())
        return APIERR_GENERAL;
    return Guarded("register menus", APIERR_GENERAL, [] { return RegisterAddOnMenus(); });
}

GSErrCode InitializeEntry(API_HostContext context, void*)
{
    if (!IsHostFunctionTablePresent())
        return APIERR_GENERAL;
    // The context has to be stored before InitializeAddOn runs, since the operations called there
    // read it from the shared table. It stays stored when initialisation fails.
    SetHostContext(context);
    return Guarded("initialise", APIERR_GENERAL, [] { return InitializeAddOn(); });
}

GSErrCode ShutdownEntry(void*)
{
    if (!IsHostFunctionTablePresent())
        return APIERR_GENERAL;
    // The result is held back so that the context can be cleared after the shut-down work, which
    // may still need it. Guarded lets no exception out, so the clearing is reached after a failure
    // too.
    const GSErrCode result = Guarded("shut down", APIERR_GENERAL, [] { return ShutdownAddOn(); });
    SetHostContext(nullptr);
    return result;
}

// ---- What the entries run ---------------------------------------------------------------------------

GSErrCode DescribeAddOn(API_EnvironmentRecord* environment)
{
    if (environment == nullptr)
        return API_AddOnReady;
    // A defined starting value matters because an empty host entry leaves the variable untouched,
    // and both string reads below use it.
    GSResModule module = InvalidResModule;
    HostGetOwnResModule(&module);
    // A string that is not there leaves its field empty (the adapter empties it).
    RSGetIndString_ParamAdapter(&environment->addOnName, AddOnInfoStringList, 1, module);
    RSGetIndString_ParamAdapter(&environment->addOnDescription, AddOnInfoStringList, 2, module);
    return API_AddOnReady;
}

GSErrCode RegisterAddOnMenus()
{
    HostRegisterMenu(MainMenuStringList, 0, API_MenuInAddOns, 0);
    HostRegisterMenu(PaletteMenuStringList, PaletteMenuStringList, API_MenuInPalettes, 0);
    return HostRegisterEmbeddedLibrary();
}

GSErrCode InitializeAddOn()
{
    HostKeepInMemory(true);
    HostInstallMenuHandler(MainMenuStringList, &MenuCommandHandler);
    HostInstallElementObserver(&ElementEventHandler);
    HostCatchProjectEvents(API_AllProjectEvents, &ProjectEventHandler);
    // New walls and new owned elements go to the same function as the observer events installed
    // above, so ElementEventHandler has to tell the cases apart itself.
    HostCatchNewElements(ToolOf(CaughtWallType), &ElementEventHandler);
    HostCatchNewElements(ToolOf(CaughtOwnedElementType), &ElementEventHandler);
    HostCatchSelectionChange(&SelectionChangeHandler);

    API_PaletteRegistration registration{};
    registration.referenceId = PaletteReferenceId;
    registration.callback = &PaletteControlCallback;
    registration.flags = OrnavoPaletteFlags;
    registration.guid = GSGuid2APIGuid(PaletteGuid);
    // Kept in a variable so that the texture folder is also reset when the registration fails.
    const GSErrCode result = HostRegisterPalette(registration);

    SetTextureFolderChosen(false);
    return result;
}

GSErrCode ShutdownAddOn()
{
    HostUnregisterPalette(PaletteReferenceId);
    return NoError;
}

GSErrCode ProjectEventHandler(UInt32, Int32)
{
    return Guarded("project event", NoError, [] {
        // Value initialisation makes the four pointers null, so the owners below delete nothing if
        // the request fills in nothing.
        API_ProjectInfo info{};
        HostGetProjectInfo(&info);
        // The record owns what the host made for it, also after a failed request (then null).
        std::unique_ptr<GS::UniString> name(info.projectName);
        std::unique_ptr<GS::UniString> path(info.projectPath);
        std::unique_ptr<IO::Location> location(info.location);
        std::unique_ptr<GS::UniString> server(info.serverName);
        return NoError;
    });
}

GSErrCode SelectionChangeHandler(const API_Neig*)
{
    return Guarded("selection change", NoError, [] {
        // An exception from the update is answered with NoError as well; it shows up on the debug
        // output alone.
        if (OrnavoPalette* palette = GetOrnavoPalette())
            palette->UpdateFromSelection();
        return NoError;
    });
}
