// The host's function table: slots per version, the entry wrapper (counts, faults, tags, exceptions)
// and the selector routes.
#include <gtest/gtest.h>

#include "ACAPI/ErrorCodes.hpp"
#include <functional>
#include <new>
#include <stdexcept>

#include "GS/UniString.hpp"
#include "HostFixture.hpp"
#include "api/TableBuilder.hpp"
#include "core/Host.hpp"

namespace {

using ACAPI::HostOperation;

// Exercises the host's function table both as raw entries, found by operation and version and cast
// back to their typed form, and through the CallEntry and CallSelector helpers. The first tests
// build their own hosts; the later suites take one host per interface version from HostTest. A
// call passes the entry wrapper, which counts it, may fail it by a fault rule, tags the handles it
// makes and turns exceptions into error codes. The tests read the results back from the host's
// Faults, journal and leak report, so counts and rules have to be reset between cases that share a
// host.
template <HostOperation Op, int V>
ACAPI::HostEntryOf<Op, V> EntryOf(const host::Host& h)
{
    const auto* entries = static_cast<const ACAPI::HostEntry*>(h.FunctionTable());
    return ACAPI::FromHostEntry<Op, V>(entries[ACAPI::GetEntrySlot(Op, V)]);
}

// Only the reference line is set, 5 long on the x axis; the other fields keep the defaults of
// Wall.
host::Wall StraightWall()
{
    host::Wall w;
    w.begin = {0, 0};
    w.end = {5, 0};
    return w;
}

TEST(HostTableTest, ElementHeaderEntrySitsAtItsSlotInBothVersions)
{
    // Both hosts live at once. Each call passes its own host's context, so each guid is looked up
    // in the project it was added to.
    host::Host h26(26);
    host::Host h28(28);
    const host::EditResult w26 = h26.GetProject().AddWall(StraightWall());
    const host::EditResult w28 = h28.GetProject().AddWall(StraightWall());
    ASSERT_TRUE(w26.Ok() && w28.Ok());
    API_ElementHeader a{};
    a.guid = w26.guid.ToApiGuid();
    API_ElementHeader b{};
    b.guid = w28.guid.ToApiGuid();
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((EntryOf<HostOperation::HostGetElementHeader, 26>(h26)(h26.Context(), &a)), NoError);
    EXPECT_EQ((EntryOf<HostOperation::HostGetElementHeader, 28>(h28)(h28.Context(), &b)), NoError);
    EXPECT_EQ(a.type, UInt32{API_WallID});
    EXPECT_EQ(b.type, UInt32{API_WallID});
}

TEST(HostTableTest, ForeignContextIsRefused)
{
    host::Host h(26);
    API_ElementHeader header{};
    // The address of a plain int stands for a context that no host handed out.
    int notAHost = 0;
    EXPECT_EQ((EntryOf<HostOperation::HostGetElementHeader, 26>(h)(reinterpret_cast<API_HostContext>(&notAHost),
                                                                   &header)),
              APIERR_BADPARS);
    // A refused context is not counted, so it cannot shift the call numbers that fault rules go
    // by.
    EXPECT_EQ(h.GetFaults().CallCount(HostOperation::HostGetElementHeader), 0u);
}

}  // namespace

namespace host::test {
namespace {

using ACAPI::HostOperation;

// Empty, but needed: parameterized tests are instantiated by suite name, so each group has a class
// of its own.
class TableTest : public HostTest {};

// The operations of the element, 3D, link, event, selection and shell areas, each served.
TEST_P(TableTest, CoreOperationsAreServed)
{
    const HostOperation served[] = {
        HostOperation::HostGetElement,           HostOperation::HostGetElementHeader,
        HostOperation::HostGetElementExtraData,  HostOperation::HostCreateElement,
        HostOperation::HostChangeElement,        HostOperation::HostDeleteElements,
        HostOperation::HostGetElementBeforeChange, HostOperation::HostDisposeElementExtraData,
        HostOperation::HostGetWallRelation,      HostOperation::HostDisposeWallRelation,
        HostOperation::HostNeigToElementType,    HostOperation::HostGetElementTypeName,
        HostOperation::HostElementToolCommand,   HostOperation::HostGetLinks,
        HostOperation::HostGetLinkFlags,         HostOperation::HostLinkElements,
        HostOperation::HostUnlinkElements,       HostOperation::HostAttachElementObserver,
        HostOperation::HostInstallElementObserver, HostOperation::HostCatchNewElements,
        HostOperation::HostCatchProjectEvents,   HostOperation::HostCatchSelectionChange,
        HostOperation::HostGet3DInfo,            HostOperation::HostGet3DComponent,
        HostOperation::HostGetSelection,         HostOperation::HostDeselectAll,
        HostOperation::HostGetStorySettings,     HostOperation::HostGetProjectInfo,
        HostOperation::HostKeepInMemory,         HostOperation::HostRegisterMenu,
        HostOperation::HostInstallMenuHandler,   HostOperation::HostRegisterPalette,
        HostOperation::HostUnregisterPalette,    HostOperation::HostRunUndoableCommand,
        HostOperation::HostIsSuspendGroupsOn,    HostOperation::HostWriteReport,
        HostOperation::HostGetMainWindow,
    };
    for (HostOperation op : served)
        EXPECT_TRUE(host_.Table().Has(op)) << ACAPI::GetHostOperationName(op);
    // The one operation in this test whose presence depends on the version: 28 has it, 26 does
    // not.
    EXPECT_EQ(host_.Table().Has(HostOperation::HostSetSuspendGroups), GetParam() == 28);
    // Compares the size of the whole table with the count for the version, which the list above
    // cannot do as it names only some operations.
    EXPECT_EQ(host_.Table().EntryCount(), ACAPI::GetHostEntryCount(GetParam()));
}

// 'CSPG' is answered by the 28 host only; an unknown code by neither.
TEST_P(TableTest, SelectorsRouteByCode)
{
    bool on = true;
    const GSErrCode set = CallSelector<HostOperation::HostSetSuspendGroups>(host_, &on);
    if (GetParam() == 28) {
        EXPECT_EQ(set, NoError);
        EXPECT_TRUE(host_.GetShell().suspendGroups);
    } else {
        EXPECT_EQ(set, APIERR_NOTSUPPORTED);
    }
    // Fetches the dispatcher's raw entry and calls it with a selector code directly, so the
    // routing is tested without the CallSelector helper.
    const Int32 slot = ACAPI::GetEntrySlot(HostOperation::HostEnvironmentDispatch, GetParam());
    const auto dispatch = reinterpret_cast<ACAPI::HostDispatchEntry>(
        static_cast<const ACAPI::HostEntry*>(host_.FunctionTable())[slot]);
    EXPECT_EQ(dispatch(host_.Context(), ACAPI::FourCharCode("CSPG"), &on, nullptr, nullptr, nullptr, nullptr),
              GetParam() == 28 ? NoError : APIERR_NOTSUPPORTED);
    // The parameters are all null here: an unknown code has to be refused by the code alone.
    EXPECT_EQ(dispatch(host_.Context(), ACAPI::FourCharCode("NONE"), nullptr, nullptr, nullptr, nullptr, nullptr),
              APIERR_NOTSUPPORTED);
    bool state = false;
    EXPECT_EQ(CallSelector<HostOperation::HostIsSuspendGroupsOn>(host_, &state), NoError);
    // Reads the state back through the table. Under 26 both attempts to set it were refused, so it
    // is still false; under 28 it is true.
    EXPECT_EQ(state, GetParam() == 28);
}

TEST_P(TableTest, ExceptionsBecomeErrorsAndJournalLines)
{
    // The body throws at once, so the result comes from the kind of exception and not from the
    // APIERR_BADPARS passed in.
    EXPECT_EQ(detail::RunOperation(&host_, APIERR_BADPARS, HostOperation::HostGetLinks,
                                   []() -> GSErrCode { throw std::runtime_error("boom"); }),
              APIERR_GENERAL);
    // std::bad_alloc is also a std::exception, so it must be told apart before the general case,
    // or it would come back as APIERR_GENERAL.
    EXPECT_EQ(detail::RunOperation(&host_, APIERR_BADPARS, HostOperation::HostGetLinks,
                                   []() -> GSErrCode { throw std::bad_alloc(); }),
              APIERR_MEMFULL);
    // The lines stand in call order. A general exception contributes its own text, while running
    // out of memory gets a fixed wording.
    EXPECT_EQ(host_.GetJournal().Texts(JournalKind::HostError),
              (std::vector<std::string>{"HostGetLinks: boom", "HostGetLinks: out of memory"}));
}

TEST_P(TableTest, ContextFreeOperationNeedsACurrentHost)
{
    API_ElementExtraData extra{};
    {
        // This host becomes current and is destroyed at the closing brace. That leaves no current
        // host; host_ does not become current again by itself.
        Host other(GetParam());
        other.MakeCurrent();
    }
    // The current host went: none is current.
    EXPECT_EQ(CurrentHost(), nullptr);
    // The entry is taken from host_'s table, but the operation gets no context and can find a host
    // only through the current one, hence APIERR_NOTINIT.
    EXPECT_EQ(CallEntry<HostOperation::HostDisposeElementExtraData>(host_, &extra), APIERR_NOTINIT);
    host_.MakeCurrent();
    EXPECT_EQ(CallEntry<HostOperation::HostDisposeElementExtraData>(host_, &extra), NoError);
}

// Runs each test of the suite for 26 and for 28, under names such as
// Versions/TableTest.SelectorsRouteByCode/v26. GoogleTest reports a parameterized suite that is
// never instantiated as a failure.
ORNAVO_HOST_VERSIONS(TableTest);

// ---- Faults --------------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    // Sets the case's rules on a Faults object whose earlier rules and counts are already cleared.
    std::function<void(Faults&)> arm;
    std::vector<bool> fails;  // for the calls 1, 2, ... of HostGetElementHeader
};

class FaultTest : public HostTest {};

// The list of expected outcomes drives each case: its length is the number of calls made, and its
// true entries add up to the expected injected count.
TEST_P(FaultTest, RulesFailTheCallsTheyName)
{
    // FailAt hits a single call, while FailFrom hits that call and the later ones. A rule for
    // another operation leaves these calls alone. FailAtAnyCall counts calls of whatever
    // operation, and as only one operation is called here, its 4 is the fourth header call.
    const FaultCase cases[] = {
        {"AtTheThird", [](Faults& f) { f.FailAt(HostOperation::HostGetElementHeader, 3, APIERR_MEMFULL); },
         {false, false, true, false, false}},
        {"FromTheSecond", [](Faults& f) { f.FailFrom(HostOperation::HostGetElementHeader, 2, APIERR_MEMFULL); },
         {false, true, true, true}},
        {"OtherOperation", [](Faults& f) { f.FailFrom(HostOperation::HostGetElement, 1, APIERR_MEMFULL); },
         {false, false}},
        {"AnyCallCountsAll", [](Faults& f) { f.FailAtAnyCall(4, APIERR_MEMFULL); }, {false, false, false, true, false}},
    };
    ASSERT_GT(std::size(cases), 0u);
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        host_.GetFaults().ClearRules();
        // Counts outlive the rules, so both are cleared. Otherwise the first call of the second
        // case would be call 6, after the five of the first case, and "from the second" would
        // already hit it.
        host_.GetFaults().ResetCounts();
        c.arm(host_.GetFaults());
        UInt32 injected = 0;
        for (std::size_t n = 0; n < c.fails.size(); ++n) {
            // A fresh zeroed header for each call, so a type of 0 afterwards shows that the failed
            // call wrote nothing.
            API_ElementHeader h{};
            h.guid = ApiGuid(wall);
            const GSErrCode err = CallEntry<HostOperation::HostGetElementHeader>(host_, &h);
            EXPECT_EQ(err, c.fails[n] ? APIERR_MEMFULL : NoError) << "call " << n + 1;
            EXPECT_EQ(h.type, c.fails[n] ? 0u : UInt32{API_WallID}) << "a failed call does nothing";
            injected += c.fails[n] ? 1 : 0;
        }
        // Injected failures count as calls too: the first case ends with 5 calls and 1 injected.
        EXPECT_EQ(host_.GetFaults().CallCount(HostOperation::HostGetElementHeader), c.fails.size());
        EXPECT_EQ(host_.GetFaults().InjectedCount(), injected);
    }
}

// A selector operation counts and fails as itself; its dispatcher's call is counted too.
TEST_P(FaultTest, SelectorOperationsFailAsThemselves)
{
    host_.GetFaults().FailAt(HostOperation::HostGetStorySettings, 1, APIERR_GENERAL);
    API_StorySettings s{};
    UInt32 mask = 0;
    EXPECT_EQ(CallSelector<HostOperation::HostGetStorySettings>(host_, &s, &mask), APIERR_GENERAL);
    // The failed call handed out no handle, so there is nothing to release before the second try.
    EXPECT_EQ(s.stories, nullptr);
    EXPECT_EQ(CallSelector<HostOperation::HostGetStorySettings>(host_, &s, &mask), NoError);
    // The story list of the successful call is a handle that the caller owns and must release.
    BMKillHandle(&s.stories);
    EXPECT_EQ(host_.GetFaults().CallCount(HostOperation::HostGetStorySettings), 2u);
    // Both calls went through the dispatcher, including the one that failed, so each of the two
    // operations counts 2.
    EXPECT_EQ(host_.GetFaults().CallCount(HostOperation::HostEnvironmentDispatch), 2u);
}

ORNAVO_HOST_VERSIONS(FaultTest);

// ---- Leaks ----------------------------------------------------------------------------------------------

class LeakTest : public HostTest {};

TEST_P(LeakTest, ReportNamesTheOperationThatMadeTheHandle)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    const API_Guid g = ApiGuid(wall);
    const API_ElemTypeRecord walls{API_WallID, 0, APINULLGuid};
    API_WallRelationRecord rel{};
    // The zeroed record receives the handles that the leak report is expected to list, so the test
    // stops here if the call fails.
    ASSERT_EQ(CallEntry<HostOperation::HostGetWallRelation>(host_, &g, &walls, &rel, UInt32{0}), NoError);
    const std::vector<LeakedHandle> leaks = host_.LeakReport();
    ASSERT_EQ(leaks.size(), 2u) << "outline coordinates and contour ends";
    for (const LeakedHandle& l : leaks)
        EXPECT_EQ(l.operation, "HostGetWallRelation");
    EXPECT_NE(host_.LeakReportText().find("made by HostGetWallRelation"), std::string::npos);
    // Disposing the record empties the report, which shows that it lists the handles still alive
    // and not those ever made.
    CallEntry<HostOperation::HostDisposeWallRelation>(host_, &rel);
    EXPECT_TRUE(host_.LeakReport().empty());
}

// What the add-on allocates inside a host call (its undoable command) is its own, not the host's.
TEST_P(LeakTest, AddOnHandlesInsideACommandAreNotTheHosts)
{
    GSHandle mine = nullptr;
    const GS::UniString text("step");
    // The entry takes a pointer to a std::function of this exact type, so the lambda cannot be
    // passed as it is.
    const std::function<GSErrCode()> command = [&]() -> GSErrCode {
        // Allocated while HostRunUndoableCommand is still running. The tag has to change to the
        // add-on's for the length of the command, or this handle would be reported as a leak of
        // the host.
        mine = BMAllocateHandle(16);
        return NoError;
    };
    ASSERT_EQ(CallEntry<HostOperation::HostRunUndoableCommand>(host_, &text, &command), NoError);
    EXPECT_EQ(GS::GetHandleTag(mine), "add-on");
    EXPECT_TRUE(host_.LeakReport().empty());
    // The leak report does not cover this handle, so the test releases it itself.
    BMKillHandle(&mine);
}

ORNAVO_HOST_VERSIONS(LeakTest);

}  // namespace
}  // namespace host::test
