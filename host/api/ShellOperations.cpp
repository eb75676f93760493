// The host's shell operations: staying loaded, menus, palettes, undoable commands, group suspension,
// the report window, the main window and the project information.
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/ProjectInfo.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "api/Registration.hpp"
#include "api/TableBuilder.hpp"
#include "user/ScriptedUser.hpp"

namespace host {

namespace {

using ACAPI::HostOperation;

// These operations are thin: they check the arguments, then read or change the Shell, which holds
// the state, and turn its true or false answers into error codes. RunUndoableCommand is the
// exception, since it calls back into the add-on inside the host's undo handling, and WriteReport
// goes to the journal and the scripted user. The group suspension flag is shared by the pair that
// reads and sets it. Functions with five void pointers are reached through a selector dispatcher
// and cast par1 themselves, so that cast must match the type named above each one.
GSErrCode KeepInMemory(Host& host, bool keep)
{
    host.GetShell().keepInMemory = keep;
    return NoError;
}

GSErrCode RegisterMenu(Host& host, Int32 menuResId, Int32 promptResId, UInt32 position, Int32 flags)
{
    // No flags are supported, and the position must be exactly one of the two menus; a combination
    // of both values is refused as well.
    if (flags != 0 || (position != API_MenuInAddOns && position != API_MenuInPalettes))
        return APIERR_BADPARS;
    // A false result is reported as a reference that already exists, so the add-on can tell a
    // repeated registration from bad arguments.
    return host.GetShell().RegisterMenu(menuResId, promptResId, position) ? NoError : APIERR_REFERENCEEXIST;
}

GSErrCode InstallMenuHandler(Host& host, Int32 menuResId, API_MenuCommandProc handler)
{
    return host.GetShell().InstallMenuHandler(menuResId, handler) ? NoError : APIERR_BADID;
}

GSErrCode RegisterPalette(Host& host, const API_PaletteRegistration* registration)
{
    // The callback is required at registration, so a palette without one never reaches the Shell.
    if (registration == nullptr || registration->callback == nullptr)
        return APIERR_BADPARS;
    // Only the structure's reference is passed; a refused registration is reported as a reference
    // already in use.
    return host.GetShell().RegisterPalette(*registration) ? NoError : APIERR_REFERENCEEXIST;
}

GSErrCode UnregisterPalette(Host& host, UInt32 referenceId)
{
    return host.GetShell().UnregisterPalette(referenceId) ? NoError : APIERR_BADID;
}

// The command is add-on code: its handles are its own, and what it throws is caught here.
GSErrCode RunUndoableCommand(Host& host, const GS::UniString* undoText, const std::function<GSErrCode()>* command)
{
    // An empty std::function is refused here, because calling one would throw
    // std::bad_function_call from inside the undoable scope.
    if (undoText == nullptr || command == nullptr || !*command)
        return APIERR_BADPARS;
    // The lambda captures by reference, which holds only because the command runs before
    // RunUndoable returns. Its result becomes the result of the operation.
    return host.RunUndoable(undoText->ToUtf8(), [&]() -> GSErrCode {
        // The innermost tag wins, so handles made by the command are marked "add-on" and not with
        // this operation's name. The tag ends when the command returns or throws.
        GS::HandleTagScope tag("add-on");
        return (*command)();
    });
}

// 'ISSG': par1 bool*.
GSErrCode IsSuspendGroupsOn(Host& host, void* par1, void*, void*, void*, void*)
{
    bool* on = static_cast<bool*>(par1);
    if (on == nullptr)
        return APIERR_BADPARS;
    *on = host.GetShell().suspendGroups;
    return NoError;
}

// 'CSPG' (interface 28): par1 const bool*, the wanted state.
GSErrCode SetSuspendGroups(Host& host, void* par1, void*, void*, void*, void*)
{
    const bool* on = static_cast<const bool*>(par1);
    if (on == nullptr)
        return APIERR_BADPARS;
    // Takes effect at once, and IsSuspendGroupsOn reads the same field back.
    host.GetShell().suspendGroups = *on;
    return NoError;
}

// A report line, or an alert that the scripted user answers; both are journalled.
GSErrCode WriteReport(Host& host, const GS::UniString* text, bool alert)
{
    if (text == nullptr)
        return APIERR_BADPARS;
    const std::string line = text->ToUtf8();
    if (!alert) {
        host.GetJournal().Report(line);
        return NoError;
    }
    // The alert is answered before it is journalled, so that one journal entry can hold both the
    // text and the answer.
    const Int32 answer = host.GetUser().AskAlert(line);
    host.GetJournal().Alert(line, answer);
    // The answer is not handed to the add-on: NoError says that the alert was shown, not which
    // button was chosen.
    return NoError;
}

// 'hWND': par1 API_WindowHandle*.
GSErrCode GetMainWindow(Host& host, void* par1, void*, void*, void*, void*)
{
    auto* window = static_cast<API_WindowHandle*>(par1);
    if (window == nullptr)
        return APIERR_BADPARS;
    *window = host.GetShell().MainWindow();
    return NoError;
}

// 'PROJ': par1 API_ProjectInfo*; the four objects are new, the caller's to delete.
GSErrCode GetProjectInfo(Host& host, void* par1, void*, void*, void*, void*)
{
    auto* info = static_cast<API_ProjectInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    const Shell& shell = host.GetShell();
    // All four objects are first held by unique_ptr. If a later allocation throws, the earlier
    // ones are freed and info has not been touched yet.
    auto name = std::make_unique<GS::UniString>(shell.projectName);
    // An untitled project still gets a path and a location object, just as an unshared one gets a
    // server name object. The caller can delete all four without looking at the flags.
    auto path = std::make_unique<GS::UniString>(shell.untitled ? std::string() : shell.projectPath);
    auto location = std::make_unique<IO::Location>(shell.untitled ? std::string() : shell.projectPath);
    auto server = std::make_unique<GS::UniString>(shell.shared ? shell.serverName : std::string());
    info->untitled = shell.untitled;
    info->shared = shell.shared;
    // From here on nothing can throw, so releasing the pointers one by one cannot leave the record
    // half filled. The old pointers in the record are overwritten, not deleted.
    info->projectName = name.release();
    info->projectPath = path.release();
    info->location = location.release();
    info->serverName = server.release();
    return NoError;
}

}  // namespace

// The last four are selectors. SetSuspendGroups is listed for every version, since AddSelector
// skips an operation that has no route in the builder's version.
void RegisterShellOperations(TableBuilder& builder)
{
    builder.Add<HostOperation::HostKeepInMemory, &KeepInMemory>();
    builder.Add<HostOperation::HostRegisterMenu, &RegisterMenu>();
    builder.Add<HostOperation::HostInstallMenuHandler, &InstallMenuHandler>();
    builder.Add<HostOperation::HostRegisterPalette, &RegisterPalette>();
    builder.Add<HostOperation::HostUnregisterPalette, &UnregisterPalette>();
    builder.Add<HostOperation::HostRunUndoableCommand, &RunUndoableCommand>();
    builder.Add<HostOperation::HostWriteReport, &WriteReport>();
    builder.AddSelector<HostOperation::HostIsSuspendGroupsOn>(&IsSuspendGroupsOn);
    builder.AddSelector<HostOperation::HostSetSuspendGroups>(&SetSuspendGroups);
    builder.AddSelector<HostOperation::HostGetMainWindow>(&GetMainWindow);
    builder.AddSelector<HostOperation::HostGetProjectInfo>(&GetProjectInfo);
}

}  // namespace host
