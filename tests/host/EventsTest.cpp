// Notifications of the user's actions, the earlier state during a notification, the selection and
// its handler, and undo.
#include <gtest/gtest.h>

#include <functional>

#include "ACAPI/ElementMask.hpp"
#include "GS/Array.hpp"
#include "HostFixture.hpp"
#include "core/Records.hpp"

namespace host::test {
namespace {

using ACAPI::HostOperation;

// An event code and the element it was sent for. Equality covers both fields, so comparing two
// lists also checks the order in which the events arrived.
struct Seen {
    UInt32 code;
    GS::Guid element;
    bool operator==(const Seen& o) const { return code == o.code && element == o.element; }
};

// Lets gtest print readable events when two lists differ.
std::ostream& operator<<(std::ostream& os, const Seen& s) { return os << "{" << s.code << ", " << s.element.ToString() << "}"; }

// What the handlers saw; one recorder at a time, reached by the plain handler functions.
struct Recorder {
    std::vector<Seen> events;
    // Runs inside the notification, after the event is stored, so a test can call back into the
    // host while a change is still being reported. Left empty when a test only needs the list.
    std::function<void(const API_ElementEventRecord&)> onEvent;
    std::vector<bool> selectionCalls;  // whether a last-selected element was passed
    // Element of the latest selection call, or a default Guid when that call passed none.
    GS::Guid lastSelected;
};
// The handlers are plain functions without a context argument, so they reach the current recorder
// through this pointer. Both dereference it unchecked, so notifications may only come while an
// EventsTest object is alive.
Recorder* gRecorder = nullptr;

GSErrCode RecordEvent(const API_ElementEventRecord& event)
{
    // Stored before onEvent runs, so the events stay in order of arrival even if the callback
    // causes further ones.
    gRecorder->events.push_back({event.eventCode, GS::Guid(event.header.guid)});
    if (gRecorder->onEvent)
        gRecorder->onEvent(event);
    return NoError;
}

GSErrCode RecordSelection(const API_Neig* last)
{
    gRecorder->selectionCalls.push_back(last != nullptr);
    gRecorder->lastSelected = last != nullptr ? GS::Guid(last->guid) : GS::Guid();
    return NoError;
}

// Installs both recording handlers for the life of one test. Elements still send nothing until a
// test observes them or catches their type; the helpers below do that through the same entry calls
// an add-on would use.
class EventsTest : public HostTest {
protected:
    EventsTest()
    {
        // Set before the handlers are installed, so that neither can run without a recorder.
        gRecorder = &recorder_;
        CallEntry<HostOperation::HostInstallElementObserver>(host_, &RecordEvent);
        CallEntry<HostOperation::HostCatchSelectionChange>(host_, &RecordSelection);
    }
    // Runs before recorder_ is destroyed, so the global never points to a dead recorder.
    ~EventsTest() override { gRecorder = nullptr; }

    // A failed ASSERT returns only from this helper; the test marks the failure and goes on.
    void Observe(const GS::Guid& g)
    {
        const API_Guid a = ApiGuid(g);
        ASSERT_EQ(CallEntry<HostOperation::HostAttachElementObserver>(host_, &a, UInt32{0}), NoError);
    }
    // Uses RecordEvent as the handler, so events for new elements land in the same list as those
    // of observed ones.
    void CatchNew(UInt32 type)
    {
        const API_ToolboxItemRecord item{type, 0, APINULLGuid, {}};
        ASSERT_EQ(CallEntry<HostOperation::HostCatchNewElements>(host_, &item, &RecordEvent), NoError);
    }
    void Link(const GS::Guid& from, const GS::Guid& to, UInt32 flags)
    {
        const API_Guid a = ApiGuid(from), b = ApiGuid(to);
        ASSERT_EQ(InCommand([&] { return CallEntry<HostOperation::HostLinkElements>(host_, &a, &b, flags); }), NoError);
    }
    // Elements that g links to, converted to GS::Guid so they compare directly with guids from
    // Add. The return code is not checked; an element without links is expected to give an empty
    // list.
    std::vector<GS::Guid> LinksOf(const GS::Guid& g)
    {
        const API_Guid a = ApiGuid(g);
        GS::Array<API_Guid> out;
        CallEntry<HostOperation::HostGetLinks>(host_, &a, &out);
        std::vector<GS::Guid> result;
        for (const API_Guid& x : out)
            result.push_back(GS::Guid(x));
        return result;
    }

    Recorder recorder_;
};

// The case functions are lambdas outside the class and cannot call protected members, so the
// helpers they need are made public here.
class EventsTableTest : public EventsTest {
public:
    using EventsTest::CatchNew;
    using EventsTest::Link;
    using EventsTest::Observe;
    GS::Guid AddWall(Vec2 a, Vec2 b) { return Add(MakeWall(a, b)); }
    GS::Guid AddElement(ElementData d) { return Add(std::move(d)); }
};

// Which events each user action sends, and to whom.
struct ActionCase {
    // Shown through SCOPED_TRACE to tell which case failed, as all cases run within one test.
    const char* name;
    // Builds the project and subscriptions, acts as the user, and gives the events expected.
    std::function<std::vector<Seen>(EventsTableTest&, Host&)> run;
};

// Each case returns its expected events instead of storing them, because the guids exist only once
// the elements have been made. Elements that serve as setup are added before the case subscribes,
// so their creation is not recorded.
const ActionCase kActionCases[] = {
    {"SettingsChangeIsThree",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid w = t.AddWall({0, 0}, {5, 0});
         t.Observe(w);
         Wall changed = *h.GetProject().Get<Wall>(w);
         // Only the height differs and the end points stay, so the event is Changed and not
         // Edited.
         changed.height = 2.5;
         h.UserChange(w, changed);
         return std::vector<Seen>{{API_ElemEventChanged, w}};
     }},
    {"MoveIsFourAndReachesJoinedWalls",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid a = t.AddWall({0, 0}, {5, 0});
         const GS::Guid b = t.AddWall({5, 0}, {5, 4});
         const GS::Guid far = t.AddWall({20, 0}, {25, 0});
         t.Observe(a);
         t.Observe(b);
         t.Observe(far);
         Wall moved = *h.GetProject().Get<Wall>(b);
         // Wall b keeps its corner with a at (5, 0) but turns towards (6, 4), which alters the
         // joint. So a is notified too, after b, while far, 15 units away, gets nothing.
         moved.end = {6, 4};
         h.UserChange(b, moved);
         return std::vector<Seen>{{API_ElemEventEdited, b}, {API_ElemEventEdited, a}};
     }},
    {"UnobservedElementsSendNothing",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid a = t.AddWall({0, 0}, {5, 0});
         Wall moved = *h.GetProject().Get<Wall>(a);
         moved.end = {6, 0};
         h.UserChange(a, moved);
         return std::vector<Seen>{};
     }},
    {"StoryLevelIsUpdateInPlace",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid a = t.AddWall({0, 0}, {5, 0});
         t.Observe(a);
         // The wall itself is not edited; only the level of its story goes to 0.5.
         h.UserSetStoryLevel(0, 0.5);
         return std::vector<Seen>{{API_ElemEventUpdateInPlace, a}};
     }},
    {"NewWallReachesItsTypesHandler",
     [](EventsTableTest& t, Host& h) {
         t.CatchNew(API_WallID);
         const GS::Guid w = h.UserAdd(MakeWall({0, 0}, {5, 0})).guid;
         h.UserAdd(MakeSlab({{0, 0}, {1, 0}, {1, 1}}));  // no handler for slabs
         return std::vector<Seen>{{API_ElemEventCreated, w}};
     }},
    {"CopiedWallAndOpeningAreTwo",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid w = t.AddWall({0, 0}, {5, 0});
         t.AddElement(Opening{w, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
         t.CatchNew(API_WallID);
         t.CatchNew(API_OwnedElemID);
         // Copying the wall copies its window as well, and each copy sends its own event, wall
         // first.
         const EditResult r = h.UserCopy(w, 0, 10);
         const std::vector<GS::Guid> openings = h.GetProject().OpeningsOf(r.guid);
         EXPECT_EQ(openings.size(), 1u);
         // The size check above does not stop the case, so at() is used to throw on an empty list
         // instead of reading past it.
         return std::vector<Seen>{{API_ElemEventCopied, r.guid}, {API_ElemEventCopied, openings.at(0)}};
     }},
    {"RemovingWhatAnObservedElementLinksToIsFive",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid w = t.AddWall({0, 0}, {5, 0});
         const GS::Guid tile = t.AddElement(ObjectElement{});
         t.Link(w, tile, 2);
         t.Observe(w);
         // The tile is not observed. The event is sent because w, which links to it, is, and it
         // carries the tile's guid, not w's.
         h.UserDelete({tile});
         return std::vector<Seen>{{API_ElemEventRemoved, tile}};
     }},
    {"RemovingAWallSendsItItsOpeningAndItsJoinedWalls",
     [](EventsTableTest& t, Host& h) {
         const GS::Guid a = t.AddWall({0, 0}, {5, 0});
         const GS::Guid b = t.AddWall({5, 0}, {5, 4});
         const GS::Guid o = t.AddElement(Opening{b, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
         t.Observe(a);
         t.Observe(b);
         t.Observe(o);
         h.UserDelete({b});
         // The window goes with its wall b and so is reported as removed. Wall a only loses its
         // joint at (5, 0) and is reported as edited, last.
         return std::vector<Seen>{{API_ElemEventRemoved, b}, {API_ElemEventRemoved, o}, {API_ElemEventEdited, a}};
     }},
};

TEST_P(EventsTableTest, EachActionSendsItsEvents)
{
    ASSERT_GT(std::size(kActionCases), 0u);
    for (const ActionCase& c : kActionCases) {
        SCOPED_TRACE(c.name);
        // Each case on an empty project with a clean recorder.
        host_.GetProject() = Project();
        // Links, observers and type handlers are kept apart from the project, so a new Project
        // does not clear them.
        host_.GetLinks() = Links();
        host_.GetEvents().SetObserved({});
        // A null handler ends the subscription of a type. Only walls and owned elements are reset,
        // so a case that catches another type needs its own line here.
        host_.GetEvents().CatchNewElements(API_WallID, 0, nullptr);
        host_.GetEvents().CatchNewElements(API_OwnedElemID, 0, nullptr);
        recorder_.events.clear();
        const std::vector<Seen> expected = c.run(*this, host_);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_EQ(recorder_.events, expected);
    }
}

ORNAVO_HOST_VERSIONS(EventsTableTest);

// ---- During a notification ---------------------------------------------------------------------------

class NotificationTest : public EventsTest {};

TEST_P(NotificationTest, EarlierRecordIsThereOnlyWhileTheEventRuns)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid other = Add(MakeWall({0, 10}, {5, 10}));
    Observe(w);
    // The starting values differ from the expected ones, so a callback that never runs fails the
    // checks.
    double before = 0, now = 0, otherBefore = 0;
    GSErrCode beforeErr = -1;
    recorder_.onEvent = [&](const API_ElementEventRecord&) {
        API_ElementRecord r{};
        // With a null last argument the call gives the earlier state of the element whose event is
        // running: height 3.0, while HostGetElement already gives 2.5.
        beforeErr = CallEntry<HostOperation::HostGetElementBeforeChange>(host_, &r, nullptr, nullptr, nullptr);
        before = r.wall.height;
        API_ElementRecord c{};
        c.header.guid = ApiGuid(w);
        CallEntry<HostOperation::HostGetElement>(host_, &c, UInt32{0});
        now = c.wall.height;
        const API_Guid o = ApiGuid(other);
        API_ElementRecord ro{};
        // Asks by guid for an element this change did not touch; its earlier height equals its
        // present one, 3.0.
        CallEntry<HostOperation::HostGetElementBeforeChange>(host_, &ro, nullptr, nullptr, &o);
        otherBefore = ro.wall.height;
    };
    Wall changed = *host_.GetProject().Get<Wall>(w);
    changed.height = 2.5;
    host_.UserChange(w, changed);
    ASSERT_EQ(recorder_.events.size(), 1u);
    EXPECT_EQ(beforeErr, NoError);
    EXPECT_EQ(before, 3.0);
    EXPECT_EQ(now, 2.5);
    EXPECT_EQ(otherBefore, 3.0);
    API_ElementRecord r{};
    // UserChange has returned and no event is running, so the same call now fails.
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementBeforeChange>(host_, &r, nullptr, nullptr, nullptr),
              APIERR_GENERAL);
}

TEST_P(NotificationTest, RemovedElementsLinksAreReadableDuringItsEventThenGone)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid tile = Add(ObjectElement{});
    Link(w, tile, 2);
    // A link in each direction, so the deletion must clear both those that start at w and those
    // that end there.
    Link(tile, w, 5);
    Observe(w);
    std::vector<GS::Guid> seenLinks;
    recorder_.onEvent = [&](const API_ElementEventRecord&) { seenLinks = LinksOf(w); };
    host_.UserDelete({w});
    EXPECT_EQ(seenLinks, std::vector<GS::Guid>{tile});
    EXPECT_TRUE(LinksOf(tile).empty());
    EXPECT_TRUE(host_.GetLinks().Empty());
    EXPECT_FALSE(host_.GetEvents().IsObserved(w));
}

// The handler changes another observed element and deletes one whose event is still queued:
// neither comes back to it.
TEST_P(NotificationTest, HandlersChangesAreNotNotifiedBack)
{
    const GS::Guid a = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid b = Add(MakeWall({5, 0}, {5, 4}));
    const GS::Guid c = Add(MakeWall({20, 0}, {25, 0}));
    Observe(a);
    Observe(b);
    Observe(c);
    recorder_.onEvent = [&](const API_ElementEventRecord& e) {
        // Acts only on b's event. At that moment a, joined to b at (5, 0), still has its own event
        // waiting.
        if (GS::Guid(e.header.guid) != b)
            return;
        API_ElementRecord r{};
        r.header.guid = ApiGuid(c);
        CallEntry<HostOperation::HostGetElement>(host_, &r, UInt32{0});
        r.wall.height = 1.0;
        API_ElementRecord mask{};
        // The record holds everything just read from c, but the mask marks only the height.
        ACAPI::MarkMaskField(mask.wall.height);
        EXPECT_EQ(CallEntry<HostOperation::HostChangeElement>(host_, &r, &mask, nullptr, UInt32{0}, true), NoError);
        GS::Array<API_Guid> gone;
        gone.Push(ApiGuid(a));
        EXPECT_EQ(CallEntry<HostOperation::HostDeleteElements>(host_, &gone), NoError);
    };
    Wall moved = *host_.GetProject().Get<Wall>(b);
    moved.end = {6, 4};
    host_.UserChange(b, moved);
    EXPECT_EQ(recorder_.events, (std::vector<Seen>{{API_ElemEventEdited, b}}));
    // Shows that the change to c took effect, so its missing event is not due to a failed call.
    EXPECT_EQ(host_.GetProject().Get<Wall>(c)->height, 1.0);
}

ORNAVO_HOST_VERSIONS(NotificationTest);

// ---- Selection ----------------------------------------------------------------------------------------

class SelectionTest : public EventsTest {};

TEST_P(SelectionTest, EmptySelectionIsNoSel)
{
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    EXPECT_EQ(CallEntry<HostOperation::HostGetSelection>(host_, &info, &neigs, true, true, UInt32{0}), APIERR_NOSEL);
    EXPECT_EQ(info.marquee, nullptr);
    EXPECT_TRUE(neigs.IsEmpty());
}

TEST_P(SelectionTest, SelectedElementsComeAsNeigsInOrder)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid s = Add(MakeSlab({{0, 0}, {1, 0}, {1, 1}}));
    // Selected in the reverse of creation order, so the checks below tell selection order from
    // creation order.
    host_.UserSelect({s, w});
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    ASSERT_EQ(CallEntry<HostOperation::HostGetSelection>(host_, &info, &neigs, true, true, UInt32{0}), NoError);
    EXPECT_EQ(info.kind, UInt32{API_SelectionElements});
    EXPECT_EQ(info.selectedCount, 2);
    ASSERT_EQ(neigs.GetSize(), 2u);
    EXPECT_EQ(neigs[0].neigID, UInt32{API_NeigSlab});
    EXPECT_EQ(GS::Guid(neigs[1].guid), w);
    GS::Array<API_Neig> one;
    // The last argument limits the number of entries: 1 gives one of the two, while 0 above gave
    // both.
    CallEntry<HostOperation::HostGetSelection>(host_, &info, &one, false, false, UInt32{1});
    EXPECT_EQ(one.GetSize(), 1u);
    // Selecting two elements at once makes a single call, which passes the last of them.
    EXPECT_EQ(recorder_.selectionCalls, std::vector<bool>{true});
    EXPECT_EQ(recorder_.lastSelected, w);
}

TEST_P(SelectionTest, MarqueeHandleIsTheCallers)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    host_.UserSelect({w});
    host_.GetSelection().SetMarquee({{-1, -1}, {6, -1}, {6, 1}, {-1, 1}});
    API_SelectionInfo info{};
    ASSERT_EQ(CallEntry<HostOperation::HostGetSelection>(host_, &info, nullptr, true, true, UInt32{0}), NoError);
    // The wall is still selected, but the marquee decides the kind.
    EXPECT_EQ(info.kind, UInt32{API_SelectionMarquee});
    // Four corners come back as six coordinates, and index 5 has the x of the first corner, -1.
    ASSERT_EQ(BMHandleCount<API_Coord>(info.marquee), 6);
    EXPECT_EQ(BMHandleData<API_Coord>(info.marquee)[5].x, -1.0);
    ASSERT_EQ(host_.LeakReport().size(), 1u);
    EXPECT_EQ(host_.LeakReport()[0].operation, "HostGetSelection");
    // The handle belongs to the caller and stays in the leak report, under the operation that made
    // it, until it is freed, so this comes after the report is read.
    BMKillHandle(&info.marquee);
}

TEST_P(SelectionTest, DeselectAndDeletionTellTheHandler)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid v = Add(MakeWall({0, 5}, {5, 5}));
    host_.UserSelect({w, v});
    host_.UserDelete({v});
    EXPECT_EQ(host_.GetSelection().Elements(), std::vector<GS::Guid>{w});
    EXPECT_EQ(CallEntry<HostOperation::HostDeselectAll>(host_), NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostDeselectAll>(host_), NoError);  // no change: no call
    // Selecting passes v, deleting v leaves w to pass, and the first deselect passes none; the
    // second adds no entry.
    EXPECT_EQ(recorder_.selectionCalls, (std::vector<bool>{true, true, false}));
}

ORNAVO_HOST_VERSIONS(SelectionTest);

// ---- Undo ---------------------------------------------------------------------------------------------

class UndoTest : public EventsTest {};

TEST_P(UndoTest, UndoRestoresProjectLinksAndObservers)
{
    const GS::Guid w = Add(MakeWall({0, 0}, {5, 0}));
    GS::Guid tile;
    const GS::UniString text("Ornavo API Function");
    // Held as a std::function because the entry call takes a pointer to one.
    const std::function<GSErrCode()> command = [&]() -> GSErrCode {
        ObjectElement o;
        API_ElementRecord r{};
        r.header.type = API_ObjectID;
        r.header.variation = API_ObjectVariation;
        r.object.a = 1;
        r.object.b = 1;
        EXPECT_EQ(CallEntry<HostOperation::HostCreateElement>(host_, &r, nullptr), NoError);
        // The host writes the new element's guid into the record header.
        tile = GS::Guid(r.header.guid);
        const API_Guid a = ApiGuid(w), b = r.header.guid;
        CallEntry<HostOperation::HostLinkElements>(host_, &a, &b, UInt32{2});
        CallEntry<HostOperation::HostAttachElementObserver>(host_, &a, UInt32{0});
        // A nested command belongs to the outer step.
        const std::function<GSErrCode()> inner = [] { return NoError; };
        return CallEntry<HostOperation::HostRunUndoableCommand>(host_, &text, &inner);
    };
    ASSERT_EQ(CallEntry<HostOperation::HostRunUndoableCommand>(host_, &text, &command), NoError);
    ASSERT_NE(host_.GetProject().Find(tile), nullptr);
    // One text although two commands ran, as the nested one adds no step of its own.
    EXPECT_EQ(host_.GetUndo().Texts(), std::vector<std::string>{"Ornavo API Function"});
    EXPECT_TRUE(host_.GetEvents().IsObserved(w));

    ASSERT_TRUE(host_.Undo());
    EXPECT_EQ(host_.GetProject().Find(tile), nullptr);
    // The wall was added before the command, so undoing the command must leave it in place.
    EXPECT_NE(host_.GetProject().Find(w), nullptr);
    EXPECT_TRUE(host_.GetLinks().Empty());
    EXPECT_FALSE(host_.GetEvents().IsObserved(w));
    EXPECT_FALSE(host_.Undo()) << "nothing left to undo";
}

TEST_P(UndoTest, UserActionsAreStepsAndRefusedOnesAreNot)
{
    const GS::Guid w = host_.UserAdd(MakeWall({0, 0}, {5, 0}), "Add wall").guid;
    // A wall of zero length is refused and must leave no step behind.
    EXPECT_FALSE(host_.UserAdd(MakeWall({0, 0}, {0, 0})).Ok());
    Wall moved = *host_.GetProject().Get<Wall>(w);
    moved.end = {7, 0};
    host_.UserChange(w, moved, "Move wall");
    EXPECT_EQ(host_.GetUndo().Texts(), (std::vector<std::string>{"Add wall", "Move wall"}));
    ASSERT_TRUE(host_.Undo());
    // The latest step goes first: the end returns from 7 to 5, and the second undo then removes
    // the wall itself.
    EXPECT_EQ(host_.GetProject().Get<Wall>(w)->end.x, 5.0);
    ASSERT_TRUE(host_.Undo());
    EXPECT_EQ(host_.GetProject().ElementCount(), 0u);
}

TEST_P(UndoTest, ChangesNeedAnUndoScope)
{
    API_ElementRecord r{};
    r.header.type = API_ColumnID;
    // Non-zero sizes, so the missing command is what the refusal is about, not an empty column.
    r.column.width = r.column.depth = r.column.height = 1;
    EXPECT_EQ(CallEntry<HostOperation::HostCreateElement>(host_, &r, nullptr), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(host_.GetProject().ElementCount(), 0u);
}

ORNAVO_HOST_VERSIONS(UndoTest);

}  // namespace
}  // namespace host::test
