// The host's shell operations and the user actions that reach the add-on's menu, palette and
// project-event handlers; the 3D component queries.
#include <gtest/gtest.h>

#include <memory>

#include "ACAPI/ProjectInfo.hpp"
#include "GS/DebugPrint.hpp"
#include "GS/UniString.hpp"
#include "HostFixture.hpp"
#include "IO/Location.hpp"
#include "user/ScriptedUser.hpp"

namespace host::test {
namespace {

using ACAPI::HostOperation;

// The handlers below are plain functions without state, so what reaches them is collected in
// globals.
std::vector<UInt32> gMenuItems;
std::vector<Int32> gPaletteMessages;
std::vector<UInt32> gProjectEvents;

GSErrCode MenuHandler(const API_MenuCommandParams* params)
{
    gMenuItems.push_back(params->itemIndex);
    return NoError;
}

// Packs both values into one number: reference 7 with message m gives 700 + m, which can be told
// apart as long as m stays below 100.
GSErrCode PaletteCallback(Int32 referenceId, Int32 message, void*)
{
    gPaletteMessages.push_back(referenceId * 100 + message);
    return NoError;
}

GSErrCode ProjectHandler(UInt32 event, Int32)
{
    gProjectEvents.push_back(event);
    return NoError;
}

class ShellTest : public HostTest {
protected:
    // GoogleTest builds a new fixture for every test and parameter, so clearing here keeps entries
    // of one host version out of the next.
    ShellTest()
    {
        gMenuItems.clear();
        gPaletteMessages.clear();
        gProjectEvents.clear();
    }
};

// The order is the point: a handler can be installed only for a registered menu, and a command
// works only once the handler is there. Menu 32710 is registered but never gets one, so its
// command is refused and item 3 of the first menu is the only entry.
TEST_P(ShellTest, MenuRegisteredThenHandledByItem)
{
    EXPECT_EQ(CallEntry<HostOperation::HostInstallMenuHandler>(host_, Int32{32700}, &MenuHandler), APIERR_BADID)
        << "no such menu yet";
    ASSERT_EQ(CallEntry<HostOperation::HostRegisterMenu>(host_, Int32{32700}, Int32{0}, UInt32{API_MenuInAddOns}, Int32{0}),
              NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostRegisterMenu>(host_, Int32{32700}, Int32{0}, UInt32{0}, Int32{0}),
              APIERR_REFERENCEEXIST);
    EXPECT_EQ(CallEntry<HostOperation::HostRegisterMenu>(host_, Int32{32710}, Int32{32710}, UInt32{API_MenuInPalettes},
                                                        Int32{0}),
              NoError);
    EXPECT_EQ(host_.UserMenuCommand(32700, 1), APIERR_BADID) << "no handler installed";
    ASSERT_EQ(CallEntry<HostOperation::HostInstallMenuHandler>(host_, Int32{32700}, &MenuHandler), NoError);
    EXPECT_EQ(host_.UserMenuCommand(32700, 3), NoError);
    EXPECT_EQ(host_.UserMenuCommand(32710, 1), APIERR_BADID);
    EXPECT_EQ(gMenuItems, std::vector<UInt32>{3});
    // The refused second registration of 32700 has added nothing.
    EXPECT_EQ(host_.GetShell().Menus().size(), 2u);
}

// A palette id can be registered once, and after it is unregistered both a second removal and a
// message are refused. The close message never reaches the callback, which leaves the open message
// as the only entry.
TEST_P(ShellTest, PaletteRegisteredReceivesMessagesUntilUnregistered)
{
    const API_PaletteRegistration reg{7, 0, &PaletteCallback, 0x97, APINULLGuid, 0};
    ASSERT_EQ(CallEntry<HostOperation::HostRegisterPalette>(host_, &reg), NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostRegisterPalette>(host_, &reg), APIERR_REFERENCEEXIST);
    EXPECT_EQ(host_.SendPaletteMessage(7, API_PaletteOpen, nullptr), NoError);
    ASSERT_EQ(CallEntry<HostOperation::HostUnregisterPalette>(host_, UInt32{7}), NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostUnregisterPalette>(host_, UInt32{7}), APIERR_BADID);
    EXPECT_EQ(host_.SendPaletteMessage(7, API_PaletteClose, nullptr), APIERR_BADID);
    EXPECT_EQ(gPaletteMessages, std::vector<Int32>{700 + API_PaletteOpen});
}

// A report line is journalled; an alert is journalled with the scripted user's button.
TEST_P(ShellTest, ReportLinesAndAlertsAreRecorded)
{
    // One answer for two alerts: the first gets button 1, the second finds the queue empty and is
    // dismissed.
    host_.GetUser().AddAlertAnswer(1);
    // The percent sign must come out unchanged, so the line is taken as text and not as a format.
    const GS::UniString line("100% done");
    const GS::UniString alert("No Archicad element selected!");
    EXPECT_EQ(CallEntry<HostOperation::HostWriteReport>(host_, &line, false), NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostWriteReport>(host_, &alert, true), NoError);
    EXPECT_EQ(CallEntry<HostOperation::HostWriteReport>(host_, &alert, true), NoError);  // nobody answers
    EXPECT_EQ(host_.GetJournal().Reports(), std::vector<std::string>{"100% done"});
    // Asserted, because the lines below index both alerts.
    ASSERT_EQ(host_.GetJournal().Alerts().size(), 2u);
    EXPECT_EQ(host_.GetJournal().Alerts()[0].text, "No Archicad element selected!");
    EXPECT_EQ(host_.GetJournal().Alerts()[0].answer, 1);
    EXPECT_EQ(host_.GetJournal().Alerts()[1].answer, AlertDismissed);
    EXPECT_EQ(host_.GetUser().Interactions(InteractionKind::Alert).size(), 2u);
}

TEST_P(ShellTest, KeepInMemoryMainWindowAndProjectInfo)
{
    EXPECT_EQ(CallEntry<HostOperation::HostKeepInMemory>(host_, true), NoError);
    EXPECT_TRUE(host_.GetShell().keepInMemory);
    API_WindowHandle window = nullptr;
    EXPECT_EQ(CallSelector<HostOperation::HostGetMainWindow>(host_, &window), NoError);
    EXPECT_NE(window, nullptr);

    // The shell's state is set directly, and the project info is then read back through the host
    // operation.
    host_.GetShell().untitled = false;
    host_.GetShell().projectName = "House";
    host_.GetShell().projectPath = "/projects/House.pln";
    API_ProjectInfo info{};
    ASSERT_EQ(CallSelector<HostOperation::HostGetProjectInfo>(host_, &info), NoError);
    // The four objects are the caller's.
    std::unique_ptr<GS::UniString> name(info.projectName), path(info.projectPath), server(info.serverName);
    // The operation hands over objects that the caller must delete. The smart pointers take them
    // before the first check, so they are freed whatever the checks say.
    std::unique_ptr<IO::Location> location(info.location);
    EXPECT_FALSE(info.untitled);
    EXPECT_EQ(name->ToUtf8(), "House");
    EXPECT_EQ(path->ToUtf8(), "/projects/House.pln");
    EXPECT_EQ(location->ToUtf8(), "/projects/House.pln");
    EXPECT_TRUE(server->IsEmpty());
}

// The handler is installed with two event bits joined in one mask. All three events are sent, but
// the opened event is not in the mask and is dropped.
TEST_P(ShellTest, ProjectEventsReachTheHandlerByMask)
{
    EXPECT_EQ(CallEntry<HostOperation::HostCatchProjectEvents>(host_, UInt32{API_ProjectSaved | API_ProjectClosing},
                                                              &ProjectHandler),
              NoError);
    host_.SendProjectEvent(API_ProjectOpened);
    host_.SendProjectEvent(API_ProjectSaved);
    host_.SendProjectEvent(API_ProjectClosing);
    EXPECT_EQ(gProjectEvents, (std::vector<UInt32>{API_ProjectSaved, API_ProjectClosing}));
}

// Debug prints go to the current host's journal; hosts may end in any order.
TEST_P(ShellTest, DebugPrintGoesToTheCurrentHostsJournal)
{
    // Both hosts live next to the fixture's own. Each print follows an explicit MakeCurrent, so
    // the test does not depend on which host the constructors leave current.
    auto first = std::make_unique<Host>(GetParam());
    auto second = std::make_unique<Host>(GetParam());
    second->MakeCurrent();
    DBPrintf("to second %d\n", 2);
    first->MakeCurrent();
    DBPrintf("to first\n");
    EXPECT_EQ(second->GetJournal().DebugText(), "to second 2\n");
    EXPECT_EQ(first->GetJournal().DebugText(), "to first\n");
    // The current host is destroyed first. The other must still be usable afterwards and keep the
    // text it already had.
    first.reset();
    second->MakeCurrent();
    DBPrintf("again\n");
    EXPECT_EQ(second->GetJournal().DebugText(), "to second 2\nagain\n");
    second.reset();
    // The second host was current when it was destroyed, so the fixture's host is made current
    // before the next print. Its journal then holds this line alone, which shows that nothing
    // printed for the others went there.
    host_.MakeCurrent();
    DBPrintf("mine\n");
    EXPECT_EQ(host_.GetJournal().DebugText(), "mine\n");
}

ORNAVO_HOST_VERSIONS(ShellTest);

// ---- 3D ------------------------------------------------------------------------------------------------

class ThreeDTest : public HostTest {
protected:
    // Reads one component: the kind and index go in, and the result comes back in the same record.
    // Vertices, polygons and edges are asked for without naming a body and refer to the one last
    // asked for with API_BodyComponent, so that call has to come first.
    API_3DComponentRecord Component(UInt32 kind, Int32 index, GSErrCode* err)
    {
        API_3DComponentRecord c{};
        c.kind = kind;
        c.index = index;
        *err = CallEntry<HostOperation::HostGet3DComponent>(host_, &c);
        return c;
    }
};

// Every component read through the table is the model's own.
TEST_P(ThreeDTest, ComponentsAreTheModelsBody)
{
    // A wall with a window is compared number by number with the project's own body, which is
    // fetched directly by its index.
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    Add(Opening{wall, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
    API_ElementHeader head{};
    head.guid = ApiGuid(wall);
    API_3DInfoRecord info{};
    ASSERT_EQ(CallEntry<HostOperation::HostGet3DInfo>(host_, &head, &info), NoError);
    // The wall is a single body, so one index serves for all the checks.
    ASSERT_EQ(info.firstBody, info.lastBody);
    const std::shared_ptr<const Body> body = host_.GetProject().GetBody(info.firstBody);
    ASSERT_NE(body, nullptr);
    GSErrCode err;
    // This call also chooses the body for the vertex and polygon reads that follow.
    const API_3DComponentRecord b = Component(API_BodyComponent, info.firstBody, &err);
    ASSERT_EQ(err, NoError);
    EXPECT_EQ(b.body.vertexCount, body->VertexCount());
    EXPECT_EQ(b.body.polygonCount, body->PolygonCount());
    EXPECT_EQ(b.body.polygonEdgeRefCount, body->EdgeRefCount());
    // Component indices run from 1 up to and including the count; the polygons below follow the
    // same rule.
    for (Int32 i = 1; i <= body->VertexCount(); ++i) {
        const API_3DComponentRecord v = Component(API_VertexComponent, i, &err);
        ASSERT_EQ(err, NoError);
        EXPECT_EQ(v.vertex.x, body->Vertex(i)->x);
        EXPECT_EQ(v.vertex.z, body->Vertex(i)->z);
    }
    for (Int32 i = 1; i <= body->PolygonCount(); ++i) {
        const API_3DComponentRecord p = Component(API_PolygonComponent, i, &err);
        ASSERT_EQ(err, NoError);
        EXPECT_EQ(p.polygon.normalIndex, body->Polygon(i)->normalIndex);
        EXPECT_EQ(p.polygon.lastEdgeRef, body->Polygon(i)->lastEdgeRef);
    }
    const API_3DComponentRecord r = Component(API_PolygonEdgeRefComponent, body->EdgeRefCount(), &err);
    EXPECT_EQ(r.edgeRef.edgeRef, *body->EdgeRef(body->EdgeRefCount()));
    // One past the last edge is out of range, and the call must report that instead of giving back
    // a component.
    Component(API_EdgeComponent, body->EdgeCount() + 1, &err);
    EXPECT_EQ(err, APIERR_BADINDEX);
}

// A body index belongs to the model as it was when the info was asked for. After the change both
// the body and its parts are reported as deleted, not as a bad index, and only a new HostGet3DInfo
// gives an index that works.
TEST_P(ThreeDTest, BodyOfAChangedElementIsDeleted)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    API_ElementHeader head{};
    head.guid = ApiGuid(wall);
    API_3DInfoRecord info{};
    ASSERT_EQ(CallEntry<HostOperation::HostGet3DInfo>(host_, &head, &info), NoError);
    GSErrCode err;
    // Chooses the body before the change, so that the vertex read below refers to a body that has
    // since gone.
    Component(API_BodyComponent, info.firstBody, &err);
    ASSERT_EQ(err, NoError);
    // A copy is edited and handed to Change; the project's own wall is not altered in place.
    Wall w = *host_.GetProject().Get<Wall>(wall);
    w.height = 2.0;
    ASSERT_TRUE(host_.GetProject().Change(wall, w).Ok());
    Component(API_VertexComponent, 1, &err);
    EXPECT_EQ(err, APIERR_DELETED) << "a part of the body asked for before the change";
    Component(API_BodyComponent, info.firstBody, &err);
    EXPECT_EQ(err, APIERR_DELETED);
    API_3DInfoRecord again{};
    ASSERT_EQ(CallEntry<HostOperation::HostGet3DInfo>(host_, &head, &again), NoError);
    EXPECT_GT(again.firstBody, info.lastBody) << "a new model has new body indices";
}

// An element without a body is no error: the first index is greater than the last, so a loop from
// first to last does nothing. A guid that names no element is refused instead.
TEST_P(ThreeDTest, ElementsWithoutBodiesGiveAnEmptyRange)
{
    ObjectElement o;
    API_ElementHeader head{};
    head.guid = ApiGuid(Add(o));
    API_3DInfoRecord info{};
    ASSERT_EQ(CallEntry<HostOperation::HostGet3DInfo>(host_, &head, &info), NoError);
    EXPECT_GT(info.firstBody, info.lastBody);
    head.guid = GS::Guid::Generate().ToApiGuid();
    EXPECT_EQ(CallEntry<HostOperation::HostGet3DInfo>(host_, &head, &info), APIERR_BADID);
    GSErrCode err;
    // Asking for the 3D info chooses no body by itself, so there is nothing here whose first
    // vertex could be read.
    Component(API_VertexComponent, 1, &err);
    EXPECT_EQ(err, APIERR_BADINDEX) << "no body asked for";
}

ORNAVO_HOST_VERSIONS(ThreeDTest);

}  // namespace
}  // namespace host::test
