// The add-on's handlers and what they subscribed to: the element observer and the elements it
// observes, the new-element handlers per tool, the project-event and selection-change handlers; and
// the state of the notification that is running (which element, its record before the change), so
// that a request made from inside a handler can be answered and its changes kept from being notified
// back. How and when the host notifies is the Host's (Host::Notify).
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "ACAPI/Selection.hpp"
#include "GS/Guid.hpp"
#include "model/Elements.hpp"

namespace host {

using ObservedSet = std::unordered_set<GS::Guid, GS::GuidHash>;

class Project;

// One running notification: the element concerned and the project as it was before the user's
// action being notified, from which the element's earlier state (null for a new element) is read.
struct RunningNotification {
    API_ElementEventRecord event{};
    GS::Guid element;
    std::shared_ptr<const Project> before;
};

class Events {
public:
    // --- Element observer ---------------------------------------------------------------------------
    void InstallObserver(API_ElementEventHandlerProc handler) { observer_ = handler; }
    API_ElementEventHandlerProc Observer() const { return observer_; }
    void Observe(const GS::Guid& element);
    void StopObserving(const GS::Guid& element);
    bool IsObserved(const GS::Guid& element) const { return observed_->count(element) != 0; }
    // The observed elements, shared: an undo step keeps them at the cost of one pointer, and the set
    // is copied only when it next changes while a step still holds it.
    std::shared_ptr<const ObservedSet> Observed() const { return observed_; }
    void SetObserved(std::shared_ptr<const ObservedSet> observed);

    // --- New elements -------------------------------------------------------------------------------
    // Installs (or, with a null handler, removes) the handler for new elements of the tool type and
    // variation; one handler per tool, a later one replaces it.
    void CatchNewElements(UInt32 type, UInt32 variation, API_ElementEventHandlerProc handler);
    // The handler for a new element of that type and variation; a handler installed for variation 0
    // takes every variation of its type.
    API_ElementEventHandlerProc NewElementHandler(UInt32 type, UInt32 variation) const;

    // --- Project and selection ----------------------------------------------------------------------
    void CatchProjectEvents(UInt32 mask, API_ProjectEventHandlerProc handler);
    UInt32 ProjectEventMask() const { return projectMask_; }
    API_ProjectEventHandlerProc ProjectEventHandler() const { return projectHandler_; }
    void CatchSelectionChange(API_SelectionChangeHandlerProc handler) { selectionHandler_ = handler; }
    API_SelectionChangeHandlerProc SelectionChangeHandler() const { return selectionHandler_; }

    // --- Running notifications ----------------------------------------------------------------------
    // Notifications nest when a handler's request makes the host notify another handler (a selection
    // change); the innermost is the current one.
    void Begin(RunningNotification notification) { running_.push_back(std::move(notification)); }
    void End() { running_.pop_back(); }
    bool InNotification() const { return !running_.empty(); }
    // The innermost notification; null when none runs.
    const RunningNotification* Current() const { return running_.empty() ? nullptr : &running_.back(); }

    // Everything the add-on installed goes (the add-on is unloaded).
    void Clear();

private:
    struct Catcher {
        UInt32 type;
        UInt32 variation;
        API_ElementEventHandlerProc handler;
    };
    API_ElementEventHandlerProc observer_ = nullptr;
    // The set to change: a copy first when an undo step shares it.
    ObservedSet& OwnObserved();

    // Every set here is made by this class as a non-const object, so a step's set can be taken back
    // and changed in place once nothing else holds it.
    std::shared_ptr<ObservedSet> observed_ = std::make_shared<ObservedSet>();
    std::vector<Catcher> catchers_;
    UInt32 projectMask_ = 0;
    API_ProjectEventHandlerProc projectHandler_ = nullptr;
    API_SelectionChangeHandlerProc selectionHandler_ = nullptr;
    std::vector<RunningNotification> running_;
};

}  // namespace host
