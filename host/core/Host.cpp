// The host session: components, user actions, notifications, undo, leak report.
//
// Notifications. After a user action that changed the model, and only then, the host tells the
// add-on, one event at a time, in this order:
//   5  (removed)  for each removed element (in the order removed: the element deleted, then what went
//                 with it) that is observed or that an observed element links to;
//   3  (changed)  for the element the user changed, when observed and its plan geometry stayed;
//   4  (edited)   for it instead when its plan geometry changed (moved, stretched, reshaped), and for
//                 every other observed element whose geometry changed with the edit (walls whose
//                 joints were recomputed, an opening's wall);
//   12 (update in place) for observed elements moved by a story-level change;
//   1  (created)  for each new element, to the new-element handler of its type, 2 (copied) for one
//                 the user made by copying.
// While an event runs, the element's record before the action is available (HostGetElementBeforeChange)
// and a removed element's links are still there to read; the links and subscriptions of removed
// elements go once every event has run. An event whose element a handler has deleted meanwhile is
// dropped. Changes that the add-on makes through host operations (in a handler or a command) are
// never notified to it.
#include "core/Host.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "GS/DebugPrint.hpp"
#include "api/TableBuilder.hpp"
#include "core/Records.hpp"
#include "library/Libraries.hpp"
#include "ui/DialogDriver.hpp"
#include "user/ScriptedUser.hpp"

namespace host {

namespace {

Host* gCurrent = nullptr;

std::unordered_set<const Host*>& LiveHosts()
{
    static std::unordered_set<const Host*> hosts;
    return hosts;
}

// While any host lives, the platform's debug print goes to the current host's journal; one sink for
// all hosts, so hosts may end in any order.
void ForwardDebugPrint(const char* text, void*)
{
    if (gCurrent != nullptr)
        gCurrent->GetJournal().DebugPrint(text);
}


bool SamePlanGeometry(const Element& a, const ElementData& b)
{
    if (const Wall* w = a.As<Wall>()) {
        const Wall& v = std::get<Wall>(b);
        return w->begin == v.begin && w->end == v.end && w->arcAngle == v.arcAngle;
    }
    if (const Opening* o = a.As<Opening>()) {
        const Opening& v = std::get<Opening>(b);
        return o->position == v.position && o->width == v.width;
    }
    if (const Slab* s = a.As<Slab>()) {
        const Slab& v = std::get<Slab>(b);
        return s->polygon.coords == v.polygon.coords && s->polygon.contourEnds == v.polygon.contourEnds &&
               s->polygon.arcs.size() == v.polygon.arcs.size() &&
               std::equal(s->polygon.arcs.begin(), s->polygon.arcs.end(), v.polygon.arcs.begin(),
                          [](const PolygonArc& x, const PolygonArc& y) {
                              return x.begIndex == y.begIndex && x.endIndex == y.endIndex && x.arcAngle == y.arcAngle;
                          });
    }
    if (const ObjectElement* o = a.As<ObjectElement>()) {
        const ObjectElement& v = std::get<ObjectElement>(b);
        return o->position == v.position && o->angle == v.angle && o->a == v.a && o->b == v.b;
    }
    if (const Roof* r = a.As<Roof>()) {
        const Roof& v = std::get<Roof>(b);
        return r->outline == v.outline && r->pivotBegin == v.pivotBegin && r->pivotEnd == v.pivotEnd;
    }
    if (const Column* c = a.As<Column>()) {
        const Column& v = std::get<Column>(b);
        return c->position == v.position && c->angle == v.angle && c->width == v.width && c->depth == v.depth;
    }
    return false;
}

ElementData MovedBy(ElementData data, double dx, double dy)
{
    const Vec2 d{dx, dy};
    if (Wall* w = std::get_if<Wall>(&data)) {
        w->begin = w->begin + d;
        w->end = w->end + d;
    } else if (Slab* s = std::get_if<Slab>(&data)) {
        for (std::size_t i = 1; i < s->polygon.coords.size(); ++i)
            s->polygon.coords[i] = s->polygon.coords[i] + d;
    } else if (ObjectElement* o = std::get_if<ObjectElement>(&data)) {
        o->position = o->position + d;
    } else if (Roof* r = std::get_if<Roof>(&data)) {
        for (Vec2& p : r->outline)
            p = p + d;
        r->pivotBegin = r->pivotBegin + d;
        r->pivotEnd = r->pivotEnd + d;
    } else if (Column* c = std::get_if<Column>(&data)) {
        c->position = c->position + d;
    }
    return data;
}

}  // namespace

// ---- Session ----------------------------------------------------------------------------------------

Host::Host(int hostInterface) : interface_(hostInterface)
{
    if (!ACAPI::IsKnownHostInterface(hostInterface))
        throw std::invalid_argument("unknown host interface version " + std::to_string(hostInterface));
    for (const GS::LiveHandleInfo& h : GS::GetLiveHandles())
        firstSerial_ = std::max(firstSerial_, h.serial);
    libraries_ = std::make_unique<Libraries>(*this);
    user_ = std::make_unique<ScriptedUser>();
    table_ = std::make_unique<TableBuilder>(hostInterface);
    RegisterAllOperations(*table_);
    if (LiveHosts().empty()) {
        GS::SetDebugSink(&ForwardDebugPrint, nullptr);
        InstallPlatformUser();
    }
    LiveHosts().insert(this);
    if (gCurrent == nullptr)
        gCurrent = this;
}

Host::~Host()
{
    LiveHosts().erase(this);
    if (gCurrent == this)
        gCurrent = nullptr;
    if (LiveHosts().empty()) {
        GS::SetDebugSink(nullptr, nullptr);
        RemovePlatformUser();
    }
}

API_HostContext Host::Context() const { return reinterpret_cast<API_HostContext>(const_cast<Host*>(this)); }

Host* Host::FromContext(API_HostContext context)
{
    Host* host = reinterpret_cast<Host*>(context);
    return context != nullptr && LiveHosts().count(host) != 0 ? host : nullptr;
}

void Host::MakeCurrent() { gCurrent = this; }

const void* Host::FunctionTable() const { return table_->Entries(); }

Host* CurrentHost() { return gCurrent; }

CurrentHostScope::CurrentHostScope(Host& host) : previous_(gCurrent) { gCurrent = &host; }

// A previous host that went meanwhile is not brought back.
CurrentHostScope::~CurrentHostScope() { gCurrent = LiveHosts().count(previous_) != 0 ? previous_ : nullptr; }

// ---- Undo -------------------------------------------------------------------------------------------

UndoStep Host::Snapshot(const std::string& text) const
{
    return UndoStep{text, std::make_shared<const Project>(project_), links_, events_.Observed()};
}

GSErrCode Host::RunUndoable(const std::string& undoText, const std::function<GSErrCode()>& command)
{
    if (undoDepth_ > 0)
        return command();
    undo_.Push(Snapshot(undoText));
    ++undoDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{undoDepth_};
    return command();
}

bool Host::Undo()
{
    if (undoDepth_ > 0 || events_.InNotification())
        return false;
    UndoStep step;
    if (!undo_.Pop(&step))
        return false;
    project_ = *step.project;
    links_ = std::move(step.links);
    events_.SetObserved(std::move(step.observed));
    std::vector<GS::Guid> kept;
    for (const GS::Guid& g : selection_.Elements())
        if (project_.Find(g) != nullptr)
            kept.push_back(g);
    if (kept.size() != selection_.Elements().size())
        UserSelect(kept);
    return true;
}

// ---- User actions -----------------------------------------------------------------------------------

EditResult Host::Apply(const std::string& undoText, const std::function<EditResult(Changes&)>& edit)
{
    UndoStep step = Snapshot(undoText);
    Changes changes;
    EditResult result = edit(changes);
    if (!result.Ok()) {
        // A refused edit changed nothing (a multi-element edit is checked before it starts).
        return result;
    }
    const std::shared_ptr<const Project> before = step.project;
    undo_.Push(std::move(step));
    ++undoDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{undoDepth_};
    Notify(changes, before);
    return result;
}

EditResult Host::UserAdd(ElementData data, const std::string& undoText)
{
    return Apply(undoText, [&](Changes& c) {
        EditResult r = project_.Add(std::move(data));
        if (r.Ok()) {
            c.created.push_back(r.guid);
            c.affected = r.affected;
        }
        return r;
    });
}

EditResult Host::UserCopy(const GS::Guid& element, double dx, double dy, const std::string& undoText)
{
    const Element* source = project_.Find(element);
    if (source == nullptr)
        return RefusedEdit(Status::NotFound, "no such element", element);
    if (source->Type() == ElementType::Opening)
        return RefusedEdit(Status::NotSupported, "an opening is copied with its wall", element);
    return Apply(undoText, [&](Changes& c) {
        ElementData data = MovedBy(source->data, dx, dy);
        const std::vector<GS::Guid> openings = project_.OpeningsOf(element);
        EditResult r = project_.Add(std::move(data));
        if (!r.Ok())
            return r;
        c.copied.push_back(r.guid);
        c.affected = r.affected;
        for (const GS::Guid& o : openings) {
            Opening copy = *project_.Get<Opening>(o);
            copy.owner = r.guid;
            EditResult ro = project_.Add(copy);
            if (ro.Ok())
                c.copied.push_back(ro.guid);
        }
        return r;
    });
}

EditResult Host::UserChange(const GS::Guid& element, ElementData data, const std::string& undoText)
{
    const std::shared_ptr<const Element> old = project_.FindShared(element);
    return Apply(undoText, [&](Changes& c) {
        const bool samePlan = old != nullptr && old->data.index() == data.index() && SamePlanGeometry(*old, data);
        EditResult r = project_.Change(element, std::move(data));
        if (r.Ok()) {
            c.changed.push_back(element);
            c.changedCode = samePlan ? API_ElemEventChanged : API_ElemEventEdited;
            c.affected = r.affected;
        }
        return r;
    });
}

EditResult Host::UserDelete(const std::vector<GS::Guid>& elements, const std::string& undoText)
{
    for (const GS::Guid& g : elements) {
        if (project_.Find(g) == nullptr)
            return RefusedEdit(Status::NotFound, "no such element", g);
    }
    return Apply(undoText, [&](Changes& c) {
        EditResult total;
        std::set<GS::Guid> removed;
        std::vector<GS::Guid> affected;
        for (const GS::Guid& g : elements) {
            if (project_.Find(g) == nullptr)
                continue;  // went with a wall deleted before it
            EditResult r = project_.Delete(g);
            if (!r.Ok())
                continue;
            if (total.guid.IsNull())
                total.guid = g;
            c.removed.push_back(g);
            removed.insert(g);
            for (const GS::Guid& o : r.removed) {
                c.removed.push_back(o);
                removed.insert(o);
            }
            affected.insert(affected.end(), r.affected.begin(), r.affected.end());
        }
        std::set<GS::Guid> seen;
        for (const GS::Guid& a : affected)
            if (removed.count(a) == 0 && seen.insert(a).second)
                c.affected.push_back(a);
        total.removed = c.removed;
        total.affected = c.affected;
        return total;
    });
}

EditResult Host::UserSetStoryLevel(Int16 story, double level, const std::string& undoText)
{
    return Apply(undoText, [&](Changes& c) {
        EditResult r = project_.SetStoryLevel(story, level);
        if (r.Ok())
            c.moved = r.affected;
        return r;
    });
}

void Host::UserSelect(const std::vector<GS::Guid>& elements)
{
    std::vector<GS::Guid> existing;
    for (const GS::Guid& g : elements)
        if (project_.Find(g) != nullptr)
            existing.push_back(g);
    const std::vector<GS::Guid> old = selection_.Elements();
    selection_.Set(existing);
    if (selection_.Elements() != old)
        SelectionChanged();
}

void Host::SelectionChanged()
{
    const API_SelectionChangeHandlerProc handler = events_.SelectionChangeHandler();
    if (handler == nullptr)
        return;
    API_Neig last{};
    const API_Neig* lastPtr = nullptr;
    if (!selection_.Empty()) {
        const Element* e = project_.Find(selection_.Elements().back());
        if (e != nullptr) {
            last.neigID = NeigOf(e->Type());
            last.guid = e->guid.ToApiGuid();
            lastPtr = &last;
        }
    }
    CallAddOn(*this, "selection-change handler", [&]() { return handler(lastPtr); });
}

GSErrCode Host::UserMenuCommand(Int32 menuResId, UInt32 itemIndex)
{
    const RegisteredMenu* menu = shell_.Menu(menuResId);
    if (menu == nullptr || menu->handler == nullptr)
        return APIERR_BADID;
    API_MenuCommandParams params{};
    params.menuResId = menuResId;
    params.itemIndex = itemIndex;
    const API_MenuCommandProc handler = menu->handler;
    return CallAddOn(*this, "menu handler", [&]() { return handler(&params); });
}

GSErrCode Host::SendPaletteMessage(UInt32 referenceId, Int32 message, void* param)
{
    const API_PaletteRegistration* palette = shell_.Palette(referenceId);
    if (palette == nullptr || palette->callback == nullptr)
        return APIERR_BADID;
    const API_PaletteControlProc callback = palette->callback;
    return CallAddOn(*this, "palette callback",
                     [&]() { return callback(static_cast<Int32>(referenceId), message, param); });
}

// ---- Notifications ----------------------------------------------------------------------------------

void Host::Notify(const Changes& changes, const std::shared_ptr<const Project>& before)
{
    struct Pending {
        UInt32 code;
        GS::Guid guid;
        API_ElementEventHandlerProc handler;
    };
    std::vector<Pending> pending;
    const API_ElementEventHandlerProc observer = events_.Observer();
    auto observedOrLinkedFromObserved = [&](const GS::Guid& g) {
        if (events_.IsObserved(g))
            return true;
        for (const GS::Guid& from : links_.LinksTo(g))
            if (events_.IsObserved(from))
                return true;
        return false;
    };
    if (observer != nullptr) {
        for (const GS::Guid& g : changes.removed)
            if (observedOrLinkedFromObserved(g))
                pending.push_back({API_ElemEventRemoved, g, observer});
        for (const GS::Guid& g : changes.changed)
            if (events_.IsObserved(g))
                pending.push_back({changes.changedCode, g, observer});
        for (const GS::Guid& g : changes.affected)
            if (events_.IsObserved(g))
                pending.push_back({API_ElemEventEdited, g, observer});
        for (const GS::Guid& g : changes.moved)
            if (events_.IsObserved(g))
                pending.push_back({API_ElemEventUpdateInPlace, g, observer});
    }
    auto addNew = [&](const std::vector<GS::Guid>& made, UInt32 code) {
        for (const GS::Guid& g : made) {
            const Element* e = project_.Find(g);
            if (e == nullptr)
                continue;
            const API_ElementEventHandlerProc handler =
                events_.NewElementHandler(ApiTypeOf(e->Type()), ApiVariationOf(e->Type()));
            if (handler != nullptr)
                pending.push_back({code, g, handler});
        }
    };
    addNew(changes.created, API_ElemEventCreated);
    addNew(changes.copied, API_ElemEventCopied);

    for (const Pending& p : pending) {
        const bool removed = p.code == API_ElemEventRemoved;
        RunningNotification n{};
        n.element = p.guid;
        n.before = before;
        const Element* now = removed ? before->Find(p.guid) : project_.Find(p.guid);
        if (now == nullptr)
            continue;  // a handler deleted it meanwhile
        n.event.eventCode = p.code;
        n.event.header = HeaderOf(removed ? *before : project_, *now);
        events_.Begin(n);
        const API_ElementEventRecord event = n.event;
        const API_ElementEventHandlerProc handler = p.handler;
        CallAddOn(*this, "element event handler", [&]() { return handler(event); });
        events_.End();
    }

    bool selectionChanged = false;
    for (const GS::Guid& g : changes.removed) {
        links_.RemoveElement(g);
        events_.StopObserving(g);
        selectionChanged = selection_.Remove(g) || selectionChanged;
    }
    if (selectionChanged)
        SelectionChanged();
}

EditResult Host::DeleteElements(const std::vector<GS::Guid>& elements)
{
    for (const GS::Guid& g : elements)
        if (project_.Find(g) == nullptr)
            return RefusedEdit(Status::NotFound, "no such element", g);
    EditResult total;
    std::vector<GS::Guid> removed;
    for (const GS::Guid& g : elements) {
        if (project_.Find(g) == nullptr)
            continue;  // went with a wall deleted before it
        EditResult r = project_.Delete(g);
        if (!r.Ok())
            continue;
        removed.push_back(g);
        removed.insert(removed.end(), r.removed.begin(), r.removed.end());
        total.affected.insert(total.affected.end(), r.affected.begin(), r.affected.end());
    }
    bool selectionChanged = false;
    for (const GS::Guid& g : removed) {
        links_.RemoveElement(g);
        events_.StopObserving(g);
        selectionChanged = selection_.Remove(g) || selectionChanged;
    }
    total.removed = removed;
    if (!removed.empty())
        total.guid = removed.front();
    if (selectionChanged)
        SelectionChanged();
    return total;
}

GSErrCode Host::SendProjectEvent(UInt32 event)
{
    const API_ProjectEventHandlerProc handler = events_.ProjectEventHandler();
    if (handler == nullptr || (events_.ProjectEventMask() & event) == 0)
        return NoError;
    return CallAddOn(*this, "project event handler", [&]() { return handler(event, 0); });
}

// ---- Leaks ------------------------------------------------------------------------------------------

std::vector<LeakedHandle> Host::LeakReport() const
{
    std::set<std::string> operations;
    for (UInt32 k = 0; k < ACAPI::HostOperationCount; ++k)
        operations.insert(ACAPI::GetHostOperationName(ACAPI::OperationAt(k)));
    std::vector<LeakedHandle> leaks;
    for (const GS::LiveHandleInfo& h : GS::GetLiveHandles())
        if (h.serial > firstSerial_ && operations.count(h.tag) != 0)
            leaks.push_back({h.tag, h.size, h.serial});
    return leaks;
}

std::string Host::LeakReportText() const
{
    std::string text;
    for (const LeakedHandle& l : LeakReport())
        text += "leak: " + std::to_string(l.size) + " bytes made by " + l.operation + "\n";
    return text;
}

}  // namespace host
