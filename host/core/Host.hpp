// One simulated host application session for one interface version (26 or 28): the project, the
// function table it hands to an add-on, and one component per concern (links, events, journal,
// faults, undo, selection, shell, libraries, the scripted user).
//
// The add-on reaches a Host through its function table: context-taking entries find it with
// FromContext (the context is the Host itself, checked against the live hosts), the others with
// CurrentHost(). The user's actions (what a scenario step or a test does as the user) are the User...
// methods: each is one undo step, changes the model and then notifies the add-on's handlers.
//
// While any host lives, the dialog library's alerts, modal and folder dialogs are answered by the
// current host's scripted user, and web addresses opened are recorded in its journal
// (ui/DialogDriver.hpp).
//
// Not thread-safe: one thread, the host's.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostContext.hpp"
#include "ACAPI/HostTable.hpp"
#include "GS/Guid.hpp"
#include "GS/Handle.hpp"
#include "core/Events.hpp"
#include "core/Faults.hpp"
#include "core/Journal.hpp"
#include "core/Links.hpp"
#include "core/Selection.hpp"
#include "core/Shell.hpp"
#include "core/Undo.hpp"
#include "model/Project.hpp"

namespace host {

class Libraries;
class ScriptedUser;
class TableBuilder;

// A handle made by a host operation of this session and not released.
struct LeakedHandle {
    std::string operation;  // the operation that made it ("HostGetWallRelation")
    Int32 size = 0;         // bytes
    UInt64 serial = 0;      // allocation order in the process
};

class Host {
public:
    // hostInterface 26 or 28; anything else throws std::invalid_argument. The new host becomes the
    // current one when there is none.
    explicit Host(int hostInterface);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    int Interface() const { return interface_; }

    // --- Reaching the host --------------------------------------------------------------------------
    API_HostContext Context() const;
    // The live host behind a context; null for anything else (a stale or foreign pointer).
    static Host* FromContext(API_HostContext context);
    // Makes this host the one that context-free operations reach.
    void MakeCurrent();

    // The function table for this host's version: ACAPI::GetHostTableByteSize(Interface()) bytes,
    // valid while the host lives. Hand it to the add-on's table install.
    const void* FunctionTable() const;
    const TableBuilder& Table() const { return *table_; }

    // --- Components ---------------------------------------------------------------------------------
    Project& GetProject() { return project_; }
    const Project& GetProject() const { return project_; }
    Links& GetLinks() { return links_; }
    const Links& GetLinks() const { return links_; }
    Events& GetEvents() { return events_; }
    const Events& GetEvents() const { return events_; }
    Journal& GetJournal() { return journal_; }
    const Journal& GetJournal() const { return journal_; }
    Faults& GetFaults() { return faults_; }
    const Faults& GetFaults() const { return faults_; }
    UndoStack& GetUndo() { return undo_; }
    const UndoStack& GetUndo() const { return undo_; }
    Selection& GetSelection() { return selection_; }
    const Selection& GetSelection() const { return selection_; }
    Shell& GetShell() { return shell_; }
    const Shell& GetShell() const { return shell_; }
    Libraries& GetLibraries() { return *libraries_; }
    const Libraries& GetLibraries() const { return *libraries_; }
    ScriptedUser& GetUser() { return *user_; }
    const ScriptedUser& GetUser() const { return *user_; }

    // --- The user's actions -------------------------------------------------------------------------
    // Each opens one undo step named undoText (UTF-8), changes the model and, when that succeeded,
    // notifies the add-on. A refused change leaves no undo step. Events, in this order: 5 for removed
    // elements that are observed or that an observed element links to; 3 (settings) or 4 (plan
    // geometry) for the changed element when observed; 4 for observed elements whose joints changed
    // with it; 12 for observed elements moved by a story level; 1 for new elements and 2 for copies, to
    // the new-element handler of their type. The rules in full head Host.cpp.
    EditResult UserAdd(ElementData data, const std::string& undoText = "Add element");
    EditResult UserChange(const GS::Guid& element, ElementData data, const std::string& undoText = "Change element");
    // Copies an element moved by (dx, dy) in plan; a wall's openings are copied with it. The copies
    // reach the new-element handlers as copied (2). An opening alone is not copied (NotSupported).
    EditResult UserCopy(const GS::Guid& element, double dx, double dy, const std::string& undoText = "Copy");
    // Deletes the elements (a wall with its openings) and their links; the result's removed lists
    // all of them, affected the elements whose joints changed. Unknown guids are refused before
    // anything is deleted.
    EditResult UserDelete(const std::vector<GS::Guid>& elements, const std::string& undoText = "Delete");
    EditResult UserSetStoryLevel(Int16 story, double level, const std::string& undoText = "Story settings");
    // Replaces the selection and calls the selection-change handler when it changed.
    void UserSelect(const std::vector<GS::Guid>& elements);
    void UserDeselectAll() { UserSelect({}); }
    // Chooses item itemIndex (1-based) of the menu made from string list menuResId: calls its
    // handler. APIERR_BADID when no such menu or it has no handler; else the handler's answer.
    GSErrCode UserMenuCommand(Int32 menuResId, UInt32 itemIndex);
    // Sends a control message to the registered palette; APIERR_BADID when there is none.
    GSErrCode SendPaletteMessage(UInt32 referenceId, Int32 message, void* param);
    // Restores the project, links and observed elements as they were before the last undoable
    // command, and notifies nobody; false when there is nothing to undo.
    bool Undo();

    // --- Undoable commands --------------------------------------------------------------------------
    // Runs command as one undo step: a command inside a running one (nested) belongs to the outer
    // step. Returns the command's answer.
    GSErrCode RunUndoable(const std::string& undoText, const std::function<GSErrCode()>& command);
    bool InUndoableCommand() const { return undoDepth_ > 0; }

    // Whether element and link changes are allowed now: inside an undoable command or an element
    // notification (the host answers APIERR_NEEDSUNDOSCOPE otherwise).
    bool CanEdit() const { return undoDepth_ > 0 || events_.InNotification(); }

    // Sends a project event (an API_ProjectEventID bit) to the project-event handler when its mask
    // holds it; NoError when nobody is told.
    GSErrCode SendProjectEvent(UInt32 event);

    // The body that the last body request of HostGet3DComponent named: later component requests
    // address its parts.
    struct BodyCursor {
        Int32 index = 0;  // 0: no body asked for yet
        std::shared_ptr<const Body> body;
    };
    BodyCursor& Get3DCursor() { return bodyCursor_; }

    // Deletes elements on the add-on's request (not notified): a wall with its openings; their links,
    // subscriptions and selection go at once. Unknown guids are refused before anything is deleted.
    EditResult DeleteElements(const std::vector<GS::Guid>& elements);

    // --- Leaks --------------------------------------------------------------------------------------
    // Handles made by this session's host operations and not yet released, in allocation order.
    std::vector<LeakedHandle> LeakReport() const;
    // One line per leaked handle: "leak: 48 bytes made by HostGetWallRelation"; empty when none.
    std::string LeakReportText() const;

private:
    // What one user action did, for its notifications.
    struct Changes {
        std::vector<GS::Guid> created;
        std::vector<GS::Guid> copied;
        std::vector<GS::Guid> changed;  // by the user
        UInt32 changedCode = API_ElemEventChanged;
        std::vector<GS::Guid> affected;  // geometry changed with the edit (joints, an opening's wall)
        std::vector<GS::Guid> moved;     // moved by a story level
        std::vector<GS::Guid> removed;
    };
    UndoStep Snapshot(const std::string& text) const;
    EditResult Apply(const std::string& undoText, const std::function<EditResult(Changes&)>& edit);
    void Notify(const Changes& changes, const std::shared_ptr<const Project>& before);
    void SelectionChanged();

    int interface_;
    Project project_;
    Links links_;
    Events events_;
    Journal journal_;
    Faults faults_;
    UndoStack undo_;
    Selection selection_;
    Shell shell_;
    std::unique_ptr<Libraries> libraries_;
    std::unique_ptr<ScriptedUser> user_;
    std::unique_ptr<TableBuilder> table_;
    int undoDepth_ = 0;
    BodyCursor bodyCursor_;
    UInt64 firstSerial_ = 0;  // handles of this session have serials from here
};

// The host that context-free operations reach; null when none.
Host* CurrentHost();

// Makes a host current while it lives, then restores the previous one.
class CurrentHostScope {
public:
    explicit CurrentHostScope(Host& host);
    ~CurrentHostScope();
    CurrentHostScope(const CurrentHostScope&) = delete;
    CurrentHostScope& operator=(const CurrentHostScope&) = delete;

private:
    Host* previous_;
};

// Runs add-on code the way the host calls it: handles made meanwhile are the add-on's own (tagged
// "add-on", not the operation's that called it), host is current, and no exception gets past: what
// is thrown becomes a host error in the journal naming `what`, and the answer is onThrow.
template <typename R, typename F>
R CallAddOn(Host& host, const char* what, R onThrow, F&& call)
{
    GS::HandleTagScope tag("add-on");
    CurrentHostScope current(host);
    try {
        return call();
    } catch (const std::exception& e) {
        host.GetJournal().HostError(std::string(what) + " threw: " + e.what());
    } catch (...) {
        host.GetJournal().HostError(std::string(what) + " threw");
    }
    return onThrow;
}

// The same for an entry or handler that answers a host error code: APIERR_GENERAL when it throws.
template <typename F>
GSErrCode CallAddOn(Host& host, const char* what, F&& call)
{
    return CallAddOn<GSErrCode>(host, what, APIERR_GENERAL, std::forward<F>(call));
}

}  // namespace host
