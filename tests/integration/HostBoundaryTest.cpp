// The add-on's Host... functions and geometry classes against the simulated host, in process: the
// host's own table installed into the add-on as the loader installs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "Ornavo/HostOperations.hpp"
#include "core/Host.hpp"
#include "geometry/KV_Element3D.hpp"
#include "geometry/KV_Plane3D.hpp"

namespace {

using ACAPI::HostOperation;

// Sets only the axis; everything else keeps the host's defaults. Tests below rely on these, for
// instance on a height of 3.0 and a thickness of 0.3.
host::Wall MakeWall(host::Vec2 begin, host::Vec2 end)
{
    host::Wall w;
    w.begin = begin;
    w.end = end;
    return w;
}

// What the add-on's handlers saw; one at a time, reached by the plain handler functions.
struct Seen {
    // Event code and element in order of arrival, so tests can check which element was told first.
    std::vector<std::pair<UInt32, API_Guid>> events;
    // Optional work to run inside the event, for what can be observed only while the host is still
    // notifying. Left empty, events are merely recorded.
    std::function<void(const API_ElementEventRecord&)> during;
};
// The host takes plain function pointers, which can't carry a fixture with them, so Handler finds
// the running test's record here. Set by the fixture's constructor and null between tests.
Seen* gSeen = nullptr;

// Records the event before running the extra work, so the event is listed even while that work
// calls back into the host. It uses gSeen unchecked and may run only while a fixture exists.
GSErrCode Handler(const API_ElementEventRecord& event)
{
    gSeen->events.push_back({event.eventCode, event.header.guid});
    if (gSeen->during)
        gSeen->during(event);
    return NoError;
}

// A host of this build's interface version, its table installed into the add-on.
class HostBoundaryTest : public ::testing::Test {
protected:
    // Connects the add-on by hand: no load export and no initialize entry run here, so both the
    // table and the context have to be set, and no handler is installed until a test does it.
    HostBoundaryTest() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
        gSeen = &seen_;
    }
    // Runs before host_ and seen_ are destroyed, so neither the add-on's table nor gSeen is left
    // pointing to them.
    ~HostBoundaryTest() override
    {
        gSeen = nullptr;
        ResetHostFunctionTable();
    }

    // Puts the element straight into the project, as a starting state; tests about creation events
    // use UserAdd instead. A failure is only reported with EXPECT, because ASSERT can't be used in
    // a function that returns a value.
    GS::Guid Add(host::ElementData data)
    {
        const host::EditResult r = host_.GetProject().Add(std::move(data));
        EXPECT_TRUE(r.Ok()) << r.message;
        return r.guid;
    }
    // Runs f as the add-on runs its changes: inside its undoable command.
    GSErrCode AsCommand(const std::function<GSErrCode()>& f) { return HostRunUndoableCommand("Ornavo API Function", f); }

    host::Host host_;
    Seen seen_;
};

// ---- Versions -----------------------------------------------------------------------------------------

TEST_F(HostBoundaryTest, HostFunctionsOfTheMatchingVersionReachTheHost)
{
    const API_Guid wall = Add(MakeWall({0, 0}, {5, 0})).ToApiGuid();
    // The guid goes in and the rest is filled in by the host; the type read back shows that the
    // call arrived.
    API_ElementHeader header{};
    header.guid = wall;
    EXPECT_EQ(HostGetElementHeader(&header), NoError);
    EXPECT_EQ(header.type, UInt32{API_WallID});
    GS::Array<API_Guid> links;
    EXPECT_EQ(HostGetLinks(wall, &links), NoError);
    API_StorySettings stories{};
    EXPECT_EQ(HostGetStorySettings(&stories, 0), NoError);
    // The stories come in a handle that belongs to the caller, who has to free it.
    BMKillHandle(&stories.stories);
    EXPECT_EQ(HostSetSuspendGroups(true), NoError);
    EXPECT_TRUE(host_.GetShell().suspendGroups);
    // The fault object counts the calls of each operation even when no fault is set.
    const auto& f = host_.GetFaults();
    EXPECT_EQ(f.CallCount(HostOperation::HostGetElementHeader), 1u);
    EXPECT_EQ(f.CallCount(HostOperation::HostGetLinks), 1u);
    EXPECT_EQ(f.CallCount(HostOperation::HostGetStorySettings), 1u);
    // 26 composes the suspension from the state query and the tool command; 28 asks for it.
    EXPECT_EQ(f.CallCount(HostOperation::HostSetSuspendGroups), HostInterfaceVersion == 28 ? 1u : 0u);
    EXPECT_EQ(f.CallCount(HostOperation::HostElementToolCommand), HostInterfaceVersion == 26 ? 1u : 0u);
}

// The other version's table (padded to this version's size, as memory beyond it would be) has
// nothing of the operation at this version's slot.
TEST_F(HostBoundaryTest, TheOtherVersionsTableDoesNotServeTheAddOn)
{
    // A build for 26 gets a host of 28, a build for 28 one of 26.
    host::Host other(HostInterfaceVersion == 26 ? 28 : 26);
    // Sized for the larger of the two tables and filled with null, so a slot beyond the other
    // version's end reads as an empty entry and not as foreign memory.
    std::vector<ACAPI::HostEntry> padded(std::max(ACAPI::HostEntryCount26, ACAPI::HostEntryCount28), nullptr);
    // Copies only as many bytes as the other table has; what follows stays null.
    std::memcpy(padded.data(), other.FunctionTable(), ACAPI::GetHostTableByteSize(other.Interface()));
    InstallHostFunctionTable(padded.data());
    // Table and context have to belong to the same host, so the fixture's context is replaced too.
    SetHostContext(other.Context());
    const host::EditResult w = other.GetProject().AddWall(MakeWall({0, 0}, {5, 0}));
    API_ElementHeader header{};
    header.guid = w.guid.ToApiGuid();
    EXPECT_EQ(HostGetElementHeader(&header), APIERR_NOTSUPPORTED);
    // Still zero from the initialization: the refused call has written nothing into the record.
    EXPECT_EQ(header.type, 0u);
    API_ElementRecord record{};
    record.header.guid = header.guid;
    EXPECT_EQ(HostGetElement(&record, 0), APIERR_NOTSUPPORTED);
    // The refusal comes from the add-on's side, since not one call reached the other host.
    EXPECT_EQ(other.GetFaults().TotalCallCount(), 0u);
}

// ---- Notifications ------------------------------------------------------------------------------------

TEST_F(HostBoundaryTest, ObservedWallChangeIsNotifiedWithItsEarlierRecord)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    // Two steps are needed: the handler is installed once for the add-on, then each element to be
    // watched is attached to it.
    ASSERT_EQ(HostInstallElementObserver(&Handler), NoError);
    ASSERT_EQ(HostAttachElementObserver(wall.ToApiGuid(), 0), NoError);
    double earlier = 0, current = 0;
    // Reads both states within the event. The earlier record is asked for without a guid, so it
    // concerns the element being notified, while the current one is fetched by guid.
    seen_.during = [&](const API_ElementEventRecord& e) {
        API_ElementRecord before{};
        EXPECT_EQ(HostGetElementBeforeChange(&before, nullptr, nullptr, nullptr), NoError);
        earlier = before.wall.height;
        API_ElementRecord now{};
        now.header.guid = e.header.guid;
        EXPECT_EQ(HostGetElement(&now, 0), NoError);
        current = now.wall.height;
    };
    // A copy is edited, so the project keeps the old height until UserChange applies the new one.
    host::Wall changed = *host_.GetProject().Get<host::Wall>(wall);
    changed.height = 2.4;
    ASSERT_TRUE(host_.UserChange(wall, changed).Ok());
    ASSERT_EQ(seen_.events.size(), 1u);
    EXPECT_EQ(seen_.events[0].first, UInt32{API_ElemEventChanged});
    EXPECT_EQ(GS::Guid(seen_.events[0].second), wall);
    // Exact comparison is fine here: 3.0 and 2.4 are stored and read back, never computed.
    EXPECT_EQ(earlier, 3.0);
    EXPECT_EQ(current, 2.4);
    API_ElementRecord after{};
    // The earlier record exists only during the event, so the same request fails once it is over.
    EXPECT_NE(HostGetElementBeforeChange(&after, nullptr, nullptr, nullptr), NoError);
}

TEST_F(HostBoundaryTest, NewWallReachesTheNewElementHandler)
{
    const API_ToolboxItemRecord walls{API_WallID, 0, APINULLGuid, {}};
    // Creation is caught by element type and needs no attached observer, as the element has no
    // guid yet when the handler is installed.
    ASSERT_EQ(HostCatchNewElements(walls, &Handler), NoError);
    const host::EditResult made = host_.UserAdd(MakeWall({0, 0}, {5, 0}));
    ASSERT_TRUE(made.Ok());
    ASSERT_EQ(seen_.events.size(), 1u);
    EXPECT_EQ(seen_.events[0].first, UInt32{API_ElemEventCreated});
    EXPECT_EQ(GS::Guid(seen_.events[0].second), made.guid);
}

// The wall goes with its opening and its links; both observed ones are told, and the wall's links
// can still be read while its event runs.
TEST_F(HostBoundaryTest, RemovingAWallRemovesItsOpeningsAndLinks)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid window = Add(host::Opening{wall, host::OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
    const GS::Guid tile = Add(host::ObjectElement{});
    // Links both ways, wall to tile and tile to wall. The first call's result isn't looked at, so
    // the count below is what shows that both were made.
    ASSERT_EQ(AsCommand([&] {
                  HostLinkElements(wall.ToApiGuid(), tile.ToApiGuid(), 2);
                  return HostLinkElements(tile.ToApiGuid(), wall.ToApiGuid(), 5);
              }),
              NoError);
    ASSERT_EQ(host_.GetLinks().Count(), 2u);
    HostInstallElementObserver(&Handler);
    HostAttachElementObserver(wall.ToApiGuid(), 0);
    HostAttachElementObserver(window.ToApiGuid(), 0);
    std::vector<API_Guid> linksDuring;
    seen_.during = [&](const API_ElementEventRecord& e) {
        // The window's removal runs this function as well; only the wall's links are of interest.
        if (GS::Guid(e.header.guid) != wall)
            return;
        GS::Array<API_Guid> links;
        HostGetLinks(e.header.guid, &links);
        linksDuring.assign(links.begin(), links.end());
    };
    ASSERT_TRUE(host_.UserDelete({wall}).Ok());
    ASSERT_EQ(seen_.events.size(), 2u);
    // The wall is told first and its window second.
    EXPECT_EQ(seen_.events[0].first, UInt32{API_ElemEventRemoved});
    EXPECT_EQ(GS::Guid(seen_.events[0].second), wall);
    EXPECT_EQ(GS::Guid(seen_.events[1].second), window);
    // Only the outgoing link to the tile is listed; the one from the tile to the wall belongs to
    // the tile's own list.
    ASSERT_EQ(linksDuring.size(), 1u);
    EXPECT_EQ(GS::Guid(linksDuring[0]), tile);
    EXPECT_EQ(host_.GetProject().Find(window), nullptr);
    EXPECT_TRUE(host_.GetLinks().Empty());
    GS::Array<API_Guid> left;
    // The tile itself survives, but its link to the wall is gone with its target, so removal
    // cleans up both directions.
    HostGetLinks(tile.ToApiGuid(), &left);
    EXPECT_TRUE(left.IsEmpty());
}

TEST_F(HostBoundaryTest, ChangesMadeInsideAHandlerAreNotNotifiedBack)
{
    const GS::Guid a = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid b = Add(MakeWall({0, 10}, {5, 10}));
    HostInstallElementObserver(&Handler);
    HostAttachElementObserver(a.ToApiGuid(), 0);
    HostAttachElementObserver(b.ToApiGuid(), 0);
    // While a is being notified, this changes b, which is observed too.
    seen_.during = [&](const API_ElementEventRecord&) {
        API_ElementRecord r{};
        r.header.guid = b.ToApiGuid();
        HostGetElement(&r, 0);
        r.wall.height = 1.5;
        API_ElementRecord mask{};
        // Only the marked height is taken over from the record; the other fields of b stay as they
        // are.
        ACAPI::MarkMaskField(mask.wall.height);
        EXPECT_EQ(HostChangeElement(&r, mask, nullptr, 0, true), NoError);
    };
    host::Wall changed = *host_.GetProject().Get<host::Wall>(a);
    changed.height = 2.0;
    host_.UserChange(a, changed);
    // One event, for a alone. If b's change were notified as well, the handler would change b
    // again from within that event, and so on.
    ASSERT_EQ(seen_.events.size(), 1u);
    EXPECT_EQ(GS::Guid(seen_.events[0].second), a);
    // The change itself did take effect; only its notification is held back.
    EXPECT_EQ(host_.GetProject().Get<host::Wall>(b)->height, 1.5);
}

TEST_F(HostBoundaryTest, UndoRestoresTheProjectBeforeTheAddOnsCommand)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    API_Guid made{};
    // Creation, link and observer are made within one command, so a single undo has to take back
    // all three.
    ASSERT_EQ(AsCommand([&] {
                  API_ElementRecord r{};
                  r.header.type = API_ObjectID;
                  r.header.variation = API_ObjectVariation;
                  r.object.a = r.object.b = 0.5;
                  const GSErrCode err = HostCreateElement(&r, nullptr);
                  // The host writes the new element's guid into the record, which ends with this
                  // function, so it is kept outside for the checks.
                  made = r.header.guid;
                  HostLinkElements(wall.ToApiGuid(), made, 2);
                  HostAttachElementObserver(wall.ToApiGuid(), 0);
                  return err;
              }),
              NoError);
    ASSERT_NE(host_.GetProject().Find(GS::Guid(made)), nullptr);
    // One step for the whole command, and none for the wall: adding it straight to the project
    // leaves no undo entry.
    EXPECT_EQ(host_.GetUndo().Texts(), std::vector<std::string>{"Ornavo API Function"});
    ASSERT_TRUE(host_.Undo());
    EXPECT_EQ(host_.GetProject().Find(GS::Guid(made)), nullptr);
    // The wall remains because it was there before the command started.
    EXPECT_EQ(host_.GetProject().ElementCount(), 1u);
    EXPECT_TRUE(host_.GetLinks().Empty());
    EXPECT_FALSE(host_.GetEvents().IsObserved(wall));
}

// ---- 3D -----------------------------------------------------------------------------------------------

// The wall from (0, 0) to (5, 0), 0.3 thick and centred, 3 high: face 1 lies at y = +0.15.
TEST_F(HostBoundaryTest, Element3DFindsTheWallsFacePolygonsOnTheFacePlane)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    // The constructor fetches the wall's 3D model from the host; the later queries work on what it
    // has gathered.
    const KV_Element3D model(wall.ToApiGuid());
    ASSERT_EQ(model.GetBodies().GetSize(), 1u);
    EXPECT_NE(host_.GetJournal().DebugText().find(" Vertice Indexes:"), std::string::npos)
        << "the model's listing reaches the host's debug print";
    // A centred wall 0.3 thick reaches 0.3 / 2 = 0.15 to each side of its axis, and this face's
    // normal points outwards along +y.
    const KV_Plane3D face1(KV_Vector3D(0, 1, 0), KV_Vertex3D(0, 0.15, 0));
    const GS::Array<KV_ContourPolygon> on = model.GetContoursOnPlane(face1);
    ASSERT_EQ(on.GetSize(), 1u);
    ASSERT_EQ(on[0].GetSize(), 1u) << "no hole";
    const KV_Contour& ring = on[0][0];
    // One vertex more than the face has corners. The loop below checks the extent only, so the
    // starting corner and the direction of the ring don't matter.
    ASSERT_EQ(ring.GetSize(), 5u);
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const KV_Vertex3D& v : ring) {
        EXPECT_NEAR(v.y, 0.15, 1e-9);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
    }
    EXPECT_NEAR(minX, 0.0, 1e-9);
    EXPECT_NEAR(maxX, 5.0, 1e-9);
    EXPECT_NEAR(minZ, 0.0, 1e-9);
    EXPECT_NEAR(maxZ, 3.0, 1e-9);
    // The same plane with its normal reversed. It must find nothing, or a face could be mistaken
    // for one looking the other way.
    const KV_Plane3D facingIn(KV_Vector3D(0, -1, 0), KV_Vertex3D(0, 0.15, 0));
    EXPECT_EQ(model.GetContoursOnPlane(facingIn).GetSize(), 0u) << "the normal's direction counts";
}

TEST_F(HostBoundaryTest, Element3DSeesAnOpeningAsAHoleInBothFaces)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    Add(host::Opening{wall, host::OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
    const KV_Element3D model(wall.ToApiGuid());
    // The sign turns normal and point together: 1 gives the face at y = 0.15 looking along +y, -1
    // the one at y = -0.15 looking along -y.
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const GS::Array<KV_ContourPolygon> on =
            model.GetContoursOnPlane(KV_Plane3D(KV_Vector3D(0, side, 0), KV_Vertex3D(0, 0.15 * side, 0)));
        ASSERT_EQ(on.GetSize(), 1u);
        EXPECT_EQ(on[0].GetSize(), 2u) << "outline and the window's hole";
    }
}

// ---- Faults and leaks ---------------------------------------------------------------------------------

TEST_F(HostBoundaryTest, FaultsFailTheAddOnsCallsAtTheNthAndFromThenOn)
{
    const API_Guid wall = Add(MakeWall({0, 0}, {5, 0})).ToApiGuid();
    // FailAt strikes the second call only, FailFrom the second and each later one. Calls are
    // counted per operation, so alternating between the two doesn't shift either count.
    host_.GetFaults().FailAt(HostOperation::HostGetLinks, 2, APIERR_MEMFULL);
    host_.GetFaults().FailFrom(HostOperation::HostGetElementHeader, 2, APIERR_BADID);
    std::vector<GSErrCode> links, headers;
    for (int i = 0; i < 3; ++i) {
        GS::Array<API_Guid> out;
        links.push_back(HostGetLinks(wall, &out));
        API_ElementHeader h{};
        h.guid = wall;
        headers.push_back(HostGetElementHeader(&h));
    }
    EXPECT_EQ(links, (std::vector<GSErrCode>{NoError, APIERR_MEMFULL, NoError}));
    EXPECT_EQ(headers, (std::vector<GSErrCode>{NoError, APIERR_BADID, APIERR_BADID}));
    // One failure from FailAt and two from FailFrom, in calls two and three.
    EXPECT_EQ(host_.GetFaults().InjectedCount(), 3u);
}

TEST_F(HostBoundaryTest, LeakReportNamesTheOperationOfAForgottenHandle)
{
    const API_Guid wall = Add(MakeWall({0, 0}, {5, 0})).ToApiGuid();
    API_WallRelationRecord rel{};
    // On success the record holds handles owned by the caller. They are deliberately kept for now,
    // so that the report has something to name.
    ASSERT_EQ(HostGetWallRelation(wall, API_ElemTypeRecord{API_WallID, 0, APINULLGuid}, &rel, 0), NoError);
    const std::vector<host::LeakedHandle> leaks = host_.LeakReport();
    // The number of handles isn't fixed here, only that there is at least one; otherwise the loop
    // would check nothing.
    ASSERT_FALSE(leaks.empty());
    for (const host::LeakedHandle& l : leaks)
        EXPECT_EQ(l.operation, "HostGetWallRelation");
    // Frees every handle of the record at once, which the empty report confirms.
    HostDisposeWallRelation(&rel);
    EXPECT_TRUE(host_.LeakReport().empty());
}

}  // namespace
