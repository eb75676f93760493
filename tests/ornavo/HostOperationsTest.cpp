// Host operations, for the interface version of this build: an empty entry answers "not supported"
// and leaves the arguments alone; a filled entry, and no other, receives the host context and the
// arguments unchanged, selector operations their code on their own dispatcher, and its result comes
// back. Group suspension, the undoable command guard and the table copy are tested on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "Ornavo/HostOperations.hpp"
#include "support/ScopedHostTable.hpp"

namespace {

using ACAPI::HostOperation;
// Fixed when the tests are built. The branches below tell interface 26 from 28, so covering both
// takes a build for each.
constexpr int V = HostInterfaceVersion;

// ---- Recording fake entries ----------------------------------------------------------------------

// One expected argument: its bytes, or (pointee) the bytes of what the argument points to, for values
// the add-on passes through a pointer to its own local.
struct Arg {
    std::string bytes;
    // Chooses what is compared: the argument itself, or the memory it points to. The second is
    // needed where the address is that of a local in the wrapper and cannot be known beforehand.
    bool pointee;
};

// The object's raw bytes as a string, so arguments of any plain type fit into one list. A string
// comparison also covers the length, so an expected value must have the same size as the
// parameter: a bool is one byte, a UInt32 four.
template <typename T>
std::string BytesOf(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Expects the argument itself. For a pointer that is the address, which proves that the caller's
// own object went through and not a copy of it.
template <typename T>
Arg Is(const T& value)
{
    return Arg{BytesOf(value), false};
}

// Keeps the value's bytes now, for comparison with whatever the argument points to during the
// call. For a function such as RubberLine these are the bytes of the function pointer.
template <typename T>
Arg PointsTo(const T& value)
{
    return Arg{BytesOf(value), true};
}

// Global because a table entry is a plain function pointer, which has no room for a test's own
// state.
struct Recording {
    int calls = 0;
    int strayCalls = 0;
    // Not owned. It has to be set before a Checked fake is called, which reads it without a null
    // check.
    const std::vector<Arg>* expected = nullptr;  // checked inside the call, while pointees live
    // Both kinds of fake return this value, so the two counters, not the result, tell which entry
    // was reached.
    GSErrCode answer = NoError;
};
Recording gRecording;

// Empty tags. They give two separate functions for the same signature, one that checks its
// arguments and one that just counts.
struct Checked {};
struct Stray {};

// Left undefined, so an entry type that the specialization does not match fails to compile.
template <typename Sig, typename Tag>
struct Fake;

// Takes the parameter list from the entry's own type, so a fake has the signature the wrapper
// calls it with, host context included.
template <typename Tag, typename... A>
struct Fake<GSErrCode (*)(A...), Tag> {
    static GSErrCode Entry(A... args)
    {
        // Decided at compile time: the stray version contains no argument check and so needs no
        // expected list.
        if constexpr (std::is_same_v<Tag, Stray>) {
            ++gRecording.strayCalls;
        } else {
            ++gRecording.calls;
            const std::vector<std::string> got = {BytesOf(args)...};
            const std::vector<Arg>& expected = *gRecording.expected;
            EXPECT_EQ(got.size(), expected.size()) << "argument count";
            // Stops at the shorter of the two lists. A wrong count has been reported above, and
            // the arguments that exist are still compared.
            for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
                if (!expected[i].pointee) {
                    EXPECT_EQ(got[i], expected[i].bytes) << "argument " << i;
                    continue;
                }
                const void* target = nullptr;
                // Puts the pointer back together from its bytes. The copy avoids reading a pointer
                // through a character buffer, whose type and alignment do not promise that.
                std::memcpy(&target, got[i].data(), sizeof target);
                if (target == nullptr) {
                    ADD_FAILURE() << "argument " << i << " points to nothing";
                    continue;
                }
                // The comparison has to happen inside the call, since the wrapper's local may be
                // gone once it returns. As many bytes are read as the expected value has.
                EXPECT_EQ(std::memcmp(target, expected[i].bytes.data(), expected[i].bytes.size()), 0)
                    << "argument " << i << " points to another value";
            }
        }
        return gRecording.answer;
    }
};

// Looks up the operation's entry type for this version, builds the fake with just that signature
// and turns it into the untyped form the table stores.
template <HostOperation Op, typename Tag>
ACAPI::HostEntry FakeEntry()
{
    return ACAPI::ToHostEntry<Op, V>(&Fake<ACAPI::HostEntryOf<Op, V>, Tag>::Entry);
}

// An operation without a slot in this version gives null. The other branch is then not
// instantiated, so no entry type is needed for it.
template <typename Tag, UInt32 I>
ACAPI::HostEntry FakeEntryAt()
{
    constexpr HostOperation op = ACAPI::OperationAt(I);
    if constexpr (ACAPI::GetEntrySlot(op, V) == ACAPI::NoSlot)
        return nullptr;
    else
        return FakeEntry<op, Tag>();
}

// The pack expands in order, so the fake for the operation with index i stands at position i,
// which the lookup in FakeFor relies on.
template <typename Tag, UInt32... I>
std::vector<ACAPI::HostEntry> FakeEntries(std::integer_sequence<UInt32, I...>)
{
    return {FakeEntryAt<Tag, I>()...};
}

// A typed fake of the given kind for every operation with an entry, by enum index; null for the others.
template <typename Tag>
ACAPI::HostEntry FakeFor(HostOperation op)
{
    // Built once for each tag, at the first call, and shared by all tests after that.
    static const std::vector<ACAPI::HostEntry> entries =
        FakeEntries<Tag>(std::make_integer_sequence<UInt32, ACAPI::HostOperationCount>());
    return entries[ACAPI::ToIndex(op)];
}

// ---- The arguments the cases pass -----------------------------------------------------------------

// Plain records at fixed addresses, so that an entry can be checked to receive these very objects.
struct Records {
    API_ElementRecord element;
    API_ElementRecord mask;
    API_ElementHeader header;
    API_ElementExtraData extra;
    API_Guid guidA;
    API_Guid guidB;
    API_ElemTypeRecord elemType;
    API_WallRelationRecord relation;
    API_3DInfoRecord info3D;
    API_3DComponentRecord component;
    API_SelectionInfo selection;
    API_GetPointRecord point;
    API_RubberLineRecord line;
    API_Box box;
    API_Box shownBefore;
    API_Box3D box3D;
    API_ToolboxItemRecord tool;
    API_LibraryPartRecord part;
    API_ParameterOwnerRecord owner;
    API_ActualParametersRecord actual;
    API_LibraryGlobalSettings globals;
    API_StorySettings stories;
    API_ProjectInfo project;
    API_PaletteRegistration palette;
    API_WindowHandle window;
    GSHandle params;
    double a;
    double b;
    UInt32 u32;
    bool flag;
    GSResModule module;
    alignas(16) unsigned char location[64];  // stands for an IO::Location: only its address travels
};
// Global, because the calls in the case table are plain function pointers: their lambdas cannot
// capture, so they have to find their arguments here.
Records gR;
// Kept outside Records: the tests overwrite that struct byte by byte, which would destroy the
// inner state of these class objects.
GS::Array<API_Guid> gGuids;
GS::Array<API_Neig> gNeigs;
GS::UniString gText;
GS::UniString gName;

// The bytes are never used as a real location; the fakes compare the address and do not look
// behind it.
const IO::Location& Location() { return *reinterpret_cast<const IO::Location*>(gR.location); }
IO::Location* LocationOut() { return reinterpret_cast<IO::Location*>(gR.location); }

// The handlers have no work to do. They exist for their addresses, which the entries are expected
// to receive.
GSErrCode EventHandler(const API_ElementEventRecord&) { return NoError; }
GSErrCode ProjectHandler(UInt32, Int32) { return NoError; }
GSErrCode SelectionHandler(const API_Neig*) { return NoError; }
GSErrCode MenuHandler(const API_MenuCommandParams*) { return NoError; }
void RubberLine(const API_Coord3D&) {}

char gContextTarget;
// The address of a static object, so it differs from null and from the other arguments. The fakes
// compare it without reading through it.
const API_HostContext kContext = reinterpret_cast<API_HostContext>(&gContextTarget);

// ---- The cases --------------------------------------------------------------------------------------

struct OperationCase {
    const char* name;
    HostOperation op;
    // A plain function pointer, so the lambdas stay without captures and take what they pass from
    // the globals above.
    GSErrCode (*call)();
    std::vector<Arg> args;  // the operation's own arguments, as the entry (or the dispatcher) receives them

    // The entry that serves the operation in this version: its own, or its dispatcher.
    HostOperation Entry() const
    {
        // Starts with the operation as its own dispatcher. If there is no selector route this
        // value remains, so HostDeselectAll gives itself while HostGetPoint gives
        // HostInputDispatch.
        ACAPI::SelectorRoute route{op, 0};
        ACAPI::GetSelectorRoute(op, V, &route);
        return route.dispatcher;
    }

    // Everything the entry receives: the context where it takes one, a selector's code, the
    // arguments, and the dispatcher's unused values as nulls.
    std::vector<Arg> Expected() const
    {
        std::vector<Arg> all;
        const HostOperation entry = Entry();
        if (ACAPI::TakesHostContext(entry))
            all.push_back(Is(kContext));
        ACAPI::SelectorRoute route{};
        // Asked for the operation, not for the entry: the code belongs to the operation, while the
        // dispatcher has a table slot of its own.
        const bool selector = ACAPI::GetSelectorRoute(op, V, &route);
        if (selector)
            all.push_back(Is(route.code));
        // A dispatcher takes five values after the code, and those the operation does not use must
        // arrive as null. HostZoomToBox passes three, so two nulls follow; with context and code
        // that makes seven arguments.
        all.insert(all.end(), args.begin(), args.end());
        if (selector)
            for (std::size_t i = args.size(); i < 5; ++i)
                all.push_back(Is(static_cast<void*>(nullptr)));
        return all;
    }
};

// Lets gtest print the case's name in its messages in place of the struct's raw bytes.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

// Drops type and constness, as the dispatchers' void pointer parameters do. The address stays the
// same.
template <typename T>
void* Untyped(T* p)
{
    return const_cast<void*>(static_cast<const void*>(p));
}

std::vector<OperationCase> AllCases()
{
    using O = HostOperation;
    // Records handed over by reference are expected as the address of the very object, and plain
    // values sent through a dispatcher as a pointer to a copy. HostUnlinkElements passes guidB
    // before guidA, and HostGetSelection true before false, so a swap of two arguments of one type
    // would show.
    std::vector<OperationCase> cases = {
        // Elements
        {"HostGetElement", O::HostGetElement, [] { return HostGetElement(&gR.element, 7); },
         {Is(&gR.element), Is(UInt32{7})}},
        {"HostGetElementHeader", O::HostGetElementHeader, [] { return HostGetElementHeader(&gR.header); },
         {Is(&gR.header)}},
        {"HostGetElementDefaults", O::HostGetElementDefaults,
         [] { return HostGetElementDefaults(&gR.element, &gR.extra); }, {Is(&gR.element), Is(&gR.extra)}},
        {"HostGetElementExtraData", O::HostGetElementExtraData,
         [] { return HostGetElementExtraData(gR.guidA, &gR.extra, 0xC0001); },
         {Is(&gR.guidA), Is(&gR.extra), Is(UInt32{0xC0001})}},
        {"HostCreateElement", O::HostCreateElement, [] { return HostCreateElement(&gR.element, &gR.extra); },
         {Is(&gR.element), Is(&gR.extra)}},
        {"HostChangeElement", O::HostChangeElement,
         [] { return HostChangeElement(&gR.element, gR.mask, &gR.extra, 4, true); },
         {Is(&gR.element), Is(&gR.mask), Is(&gR.extra), Is(UInt32{4}), Is(true)}},
        {"HostChangeElementDefaults", O::HostChangeElementDefaults,
         [] { return HostChangeElementDefaults(&gR.element, &gR.extra, gR.mask); },
         {Is(&gR.element), Is(&gR.extra), Is(&gR.mask)}},
        {"HostDeleteElements", O::HostDeleteElements, [] { return HostDeleteElements(gGuids); }, {Is(&gGuids)}},
        {"HostGetElementBeforeChange", O::HostGetElementBeforeChange,
         [] { return HostGetElementBeforeChange(&gR.element, &gR.extra, &gR.u32, &gR.guidA); },
         {Is(&gR.element), Is(&gR.extra), Is(&gR.u32), Is(&gR.guidA)}},
        {"HostDisposeElementExtraData", O::HostDisposeElementExtraData,
         [] { return HostDisposeElementExtraData(&gR.extra); }, {Is(&gR.extra)}},
        {"HostGetWallRelation", O::HostGetWallRelation,
         [] { return HostGetWallRelation(gR.guidA, gR.elemType, &gR.relation, 3); },
         {Is(&gR.guidA), Is(&gR.elemType), Is(&gR.relation), Is(UInt32{3})}},
        {"HostDisposeWallRelation", O::HostDisposeWallRelation, [] { return HostDisposeWallRelation(&gR.relation); },
         {Is(&gR.relation)}},
        {"HostNeigToElementType", O::HostNeigToElementType,
         [] { return HostNeigToElementType(API_NeigSlab, &gR.u32); }, {Is(UInt32{API_NeigSlab}), Is(&gR.u32)}},
        {"HostGetElementTypeName", O::HostGetElementTypeName,
         [] { return HostGetElementTypeName(gR.elemType, &gName); }, {Is(&gR.elemType), Is(&gName)}},
        {"HostElementToolCommand", O::HostElementToolCommand,
         [] { return HostElementToolCommand(gGuids, ACAPI::ToolCommandSuspendGroups); },
         {Is(&gGuids), Is(ACAPI::ToolCommandSuspendGroups)}},
        // Links and events
        {"HostGetLinks", O::HostGetLinks, [] { return HostGetLinks(gR.guidA, &gGuids); }, {Is(&gR.guidA), Is(&gGuids)}},
        {"HostGetLinkFlags", O::HostGetLinkFlags, [] { return HostGetLinkFlags(gR.guidA, gR.guidB, &gR.u32); },
         {Is(&gR.guidA), Is(&gR.guidB), Is(&gR.u32)}},
        {"HostLinkElements", O::HostLinkElements, [] { return HostLinkElements(gR.guidA, gR.guidB, 5); },
         {Is(&gR.guidA), Is(&gR.guidB), Is(UInt32{5})}},
        {"HostUnlinkElements", O::HostUnlinkElements, [] { return HostUnlinkElements(gR.guidB, gR.guidA); },
         {Is(&gR.guidB), Is(&gR.guidA)}},
        {"HostAttachElementObserver", O::HostAttachElementObserver,
         [] { return HostAttachElementObserver(gR.guidA, 9); }, {Is(&gR.guidA), Is(UInt32{9})}},
        {"HostInstallElementObserver", O::HostInstallElementObserver,
         [] { return HostInstallElementObserver(&EventHandler); }, {Is(&EventHandler)}},
        {"HostCatchNewElements", O::HostCatchNewElements,
         [] { return HostCatchNewElements(gR.tool, &EventHandler); }, {Is(&gR.tool), Is(&EventHandler)}},
        {"HostCatchProjectEvents", O::HostCatchProjectEvents,
         [] { return HostCatchProjectEvents(API_AllProjectEvents, &ProjectHandler); },
         {Is(API_AllProjectEvents), Is(&ProjectHandler)}},
        {"HostCatchSelectionChange", O::HostCatchSelectionChange,
         [] { return HostCatchSelectionChange(&SelectionHandler); }, {Is(&SelectionHandler)}},
        // 3D
        {"HostGet3DInfo", O::HostGet3DInfo, [] { return HostGet3DInfo(gR.header, &gR.info3D); },
         {Is(&gR.header), Is(&gR.info3D)}},
        {"HostGet3DComponent", O::HostGet3DComponent, [] { return HostGet3DComponent(&gR.component); },
         {Is(&gR.component)}},
        // Input
        {"HostGetSelection", O::HostGetSelection,
         [] { return HostGetSelection(&gR.selection, &gNeigs, true, false, 11); },
         {Is(&gR.selection), Is(&gNeigs), Is(true), Is(false), Is(UInt32{11})}},
        {"HostDeselectAll", O::HostDeselectAll, [] { return HostDeselectAll(); }, {}},
        {"HostGetPoint", O::HostGetPoint, [] { return HostGetPoint(&gR.point, &RubberLine); },
         {Is(Untyped(&gR.point)), PointsTo(&RubberLine)}},
        {"HostDrawRubberLine", O::HostDrawRubberLine, [] { return HostDrawRubberLine(gR.line); },
         {Is(Untyped(&gR.line))}},
        {"HostZoomToBox", O::HostZoomToBox, [] { return HostZoomToBox(gR.box, &gR.box3D, &gR.shownBefore); },
         {Is(Untyped(&gR.box)), Is(Untyped(&gR.box3D)), Is(Untyped(&gR.shownBefore))}},
        {"HostOpenToolSettingsDialog", O::HostOpenToolSettingsDialog,
         [] { return HostOpenToolSettingsDialog(gR.tool); }, {Is(Untyped(&gR.tool))}},
        // Libraries
        {"HostSearchLibraryPart", O::HostSearchLibraryPart, [] { return HostSearchLibraryPart(&gR.part, false, true); },
         {Is(&gR.part), Is(false), Is(true)}},
        {"HostGetLibraryPartParameters", O::HostGetLibraryPartParameters,
         [] { return HostGetLibraryPartParameters(42, &gR.a, &gR.b, &gR.params); },
         {Is(Int32{42}), Is(&gR.a), Is(&gR.b), Is(&gR.params)}},
        {"HostDisposeParameterHandle", O::HostDisposeParameterHandle,
         [] { return HostDisposeParameterHandle(&gR.params); }, {Is(&gR.params)}},
        {"HostOpenParameters", O::HostOpenParameters, [] { return HostOpenParameters(gR.owner); },
         {Is(Untyped(&gR.owner))}},
        {"HostGetActualParameters", O::HostGetActualParameters, [] { return HostGetActualParameters(&gR.actual); },
         {Is(Untyped(&gR.actual))}},
        {"HostCloseParameters", O::HostCloseParameters, [] { return HostCloseParameters(); }, {}},
        {"HostRunParameterScript", O::HostRunParameterScript,
         [] { return HostRunParameterScript(gR.header, API_ScriptRunAfterCreation); },
         {Is(Untyped(&gR.header)), PointsTo(API_ScriptRunAfterCreation)}},
        {"HostAddLibraryFolder", O::HostAddLibraryFolder, [] { return HostAddLibraryFolder(Location()); },
         {Is(Untyped(&gR.location))}},
        {"HostGetLibraryGlobalSettings", O::HostGetLibraryGlobalSettings,
         [] { return HostGetLibraryGlobalSettings(&gR.globals); }, {Is(Untyped(&gR.globals))}},
        {"HostChangeLibraryGlobalSettings", O::HostChangeLibraryGlobalSettings,
         [] { return HostChangeLibraryGlobalSettings(gR.globals); }, {Is(Untyped(&gR.globals))}},
        {"HostGetStorySettings", O::HostGetStorySettings, [] { return HostGetStorySettings(&gR.stories, 0); },
         {Is(Untyped(&gR.stories)), PointsTo(UInt32{0})}},
        {"HostGetProjectInfo", O::HostGetProjectInfo, [] { return HostGetProjectInfo(&gR.project); },
         {Is(Untyped(&gR.project))}},
        // Shell
        {"HostKeepInMemory", O::HostKeepInMemory, [] { return HostKeepInMemory(true); }, {Is(true)}},
        {"HostRegisterMenu", O::HostRegisterMenu, [] { return HostRegisterMenu(32710, 32710, API_MenuInPalettes, 0); },
         {Is(Int32{32710}), Is(Int32{32710}), Is(UInt32{API_MenuInPalettes}), Is(Int32{0})}},
        {"HostInstallMenuHandler", O::HostInstallMenuHandler,
         [] { return HostInstallMenuHandler(32700, &MenuHandler); }, {Is(Int32{32700}), Is(&MenuHandler)}},
        {"HostRegisterEmbeddedLibrary", O::HostRegisterEmbeddedLibrary, [] { return HostRegisterEmbeddedLibrary(); },
         {}},
        {"HostRegisterPalette", O::HostRegisterPalette, [] { return HostRegisterPalette(gR.palette); },
         {Is(&gR.palette)}},
        {"HostUnregisterPalette", O::HostUnregisterPalette, [] { return HostUnregisterPalette(0xDEADBEEF); },
         {Is(UInt32{0xDEADBEEF})}},
        {"HostIsSuspendGroupsOn", O::HostIsSuspendGroupsOn, [] { return HostIsSuspendGroupsOn(&gR.flag); },
         {Is(Untyped(&gR.flag))}},
        {"HostWriteReport", O::HostWriteReport, [] { return HostWriteReport(gText, true); }, {Is(&gText), Is(true)}},
        {"HostGetMainWindow", O::HostGetMainWindow, [] { return HostGetMainWindow(&gR.window); },
         {Is(Untyped(&gR.window))}},
        {"HostGetOwnLocation", O::HostGetOwnLocation, [] { return HostGetOwnLocation(LocationOut()); },
         {Is(LocationOut())}},
        {"HostGetOwnResModule", O::HostGetOwnResModule, [] { return HostGetOwnResModule(&gR.module); },
         {Is(&gR.module)}},
        {"HostGetResourceString", O::HostGetResourceString,
         [] { return HostGetResourceString(32600, 19, 77, &gText); },
         {Is(Int32{32600}), Is(Int32{19}), Is(GSResModule{77}), Is(&gText)}},
    };
    if (V == 28) {
        // One selector call with the wanted state; interface 26 composes it (tested on its own).
        cases.push_back({"HostSetSuspendGroups", O::HostSetSuspendGroups, [] { return HostSetSuspendGroups(true); },
                         {PointsTo(true)}});
    }
    return cases;
}

// Operations that the case table leaves to tests of their own.
bool TestedOnItsOwn(HostOperation op)
{
    // The undoable command hands over something to be run rather than bytes to compare. Setting
    // the suspension is left out just where it is composed of several host calls; otherwise the
    // case table holds it.
    return op == HostOperation::HostRunUndoableCommand ||
           (op == HostOperation::HostSetSuspendGroups && ACAPI::IsComposedOperation(op, V));
}

// These four entries carry other operations. They have no case of their own and are exercised
// through the operations routed to them.
bool IsDispatcher(HostOperation op)
{
    return op == HostOperation::HostEnvironmentDispatch || op == HostOperation::HostInputDispatch ||
           op == HostOperation::HostParameterDispatch || op == HostOperation::HostViewDispatch;
}

// Not NoError, so a wrapper that reached its entry but answered success by itself would fail the
// comparison.
const GSErrCode kAnswer = static_cast<GSErrCode>(0x8106ABCDu);

class HostOperationCall : public ::testing::TestWithParam<OperationCase> {
protected:
    void SetUp() override { gRecording = Recording{}; }
    // The recording points to an expected list that was local to the test body, so the pointer
    // must not stay behind for the next test.
    void TearDown() override { gRecording = Recording{}; }
};

TEST_P(HostOperationCall, EmptyEntryAnswersNotSupportedAndLeavesTheArgumentsAlone)
{
    const OperationCase& c = GetParam();
    // A pattern other than zero, so a wrapper that cleared an output before it noticed the empty
    // entry would be caught by the comparison below.
    std::memset(static_cast<void*>(&gR), 0xA5, sizeof gR);
    const Records before = gR;
    {
        // A table is present here, with a context but no entries. The call after this block covers
        // the other way to have no entry, with no table at all.
        ScopedHostTable table(kContext);
        EXPECT_EQ(c.call(), APIERR_NOTSUPPORTED);
    }
    EXPECT_EQ(c.call(), APIERR_NOTSUPPORTED) << "with no table installed";
    EXPECT_EQ(std::memcmp(&before, &gR, sizeof gR), 0);
    // Goes back to zeros, the state a global starts in, so that later cases do not meet the
    // pattern in a field such as the parameter handle.
    std::memset(static_cast<void*>(&gR), 0, sizeof gR);
}

TEST_P(HostOperationCall, OwnEntryAloneReceivesTheContextAndArgumentsAndItsResultComesBack)
{
    const OperationCase& c = GetParam();
    ScopedHostTable table(kContext);
    // Every other entry holds a fake that only counts, so a call that reaches the wrong slot or the
    // wrong dispatcher shows.
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const HostOperation op = ACAPI::OperationAt(i);
        // Operations without a slot in this version have no fake and are passed over.
        if (FakeFor<Stray>(op) != nullptr)
            table.SetEntry(op, FakeFor<Stray>(op));
    }
    // A case whose operation has no entry in this version belongs out of the table; this stops the
    // test before a null fake is set.
    ASSERT_NE(FakeFor<Checked>(c.Entry()), nullptr);
    // Replaces the stray fake in this one slot, so it must come after the loop. For a selector
    // operation it is the dispatcher's slot.
    table.SetEntry(c.Entry(), FakeFor<Checked>(c.Entry()));

    // A local that outlives the call below, since the recording holds no more than its address.
    const std::vector<Arg> expected = c.Expected();
    gRecording.expected = &expected;
    gRecording.answer = kAnswer;
    EXPECT_EQ(c.call(), kAnswer);
    // One call exactly: a wrapper that asked twice, or read something through another entry first,
    // would fail here or at the stray count.
    EXPECT_EQ(gRecording.calls, 1);
    EXPECT_EQ(gRecording.strayCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, HostOperationCall, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

TEST(HostOperationCases, CoverEveryOperationOfThisInterfaceVersion)
{
    const std::vector<OperationCase> cases = AllCases();
    ASSERT_FALSE(cases.empty());
    std::set<HostOperation> covered;
    // The insertion reports false for an operation that is already in the set, so a case entered
    // twice is found as well as one left out.
    for (const OperationCase& c : cases)
        EXPECT_TRUE(covered.insert(c.op).second) << c.name << " twice";
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const HostOperation op = ACAPI::OperationAt(i);
        // Dispatchers and the operations with tests of their own are the two permitted gaps; a new
        // operation fails here until it gets a case.
        if (IsDispatcher(op) || TestedOnItsOwn(op))
            continue;
        EXPECT_EQ(covered.count(op), 1u) << ACAPI::GetHostOperationName(op) << " has no case";
    }
}

// The selector operations of this version, with the code and dispatcher each must use.
struct SelectorCase {
    HostOperation op;
    HostOperation dispatcher;
    // Four characters, compared as one number with the first character in the highest byte.
    const char* code;
};

// Written out by hand and not taken from the routing functions: the case table gets its expected
// codes from those, so an error in them would go unnoticed there.
std::vector<SelectorCase> SelectorCasesOfThisVersion()
{
    using O = HostOperation;
    std::vector<SelectorCase> cases = {
        {O::HostGetMainWindow, O::HostEnvironmentDispatch, "hWND"},
        {O::HostGetProjectInfo, O::HostEnvironmentDispatch, "PROJ"},
        {O::HostGetLibraryGlobalSettings, O::HostEnvironmentDispatch, "GDOP"},
        {O::HostChangeLibraryGlobalSettings, O::HostEnvironmentDispatch, "CDOP"},
        {O::HostAddLibraryFolder, O::HostEnvironmentDispatch, "ALIB"},
        {O::HostIsSuspendGroupsOn, O::HostEnvironmentDispatch, "ISSG"},
        {O::HostGetStorySettings, O::HostEnvironmentDispatch, "GSTO"},
        {O::HostDrawRubberLine, O::HostInputDispatch, "DRLI"},
        {O::HostGetPoint, O::HostInputDispatch, "IPOI"},
        {O::HostOpenToolSettingsDialog, O::HostInputDispatch, "SETD"},
        {O::HostCloseParameters, O::HostParameterDispatch, "CPAR"},
        {O::HostGetActualParameters, O::HostParameterDispatch, "GPAR"},
        {O::HostOpenParameters, O::HostParameterDispatch, "OPAR"},
        {O::HostRunParameterScript, O::HostParameterDispatch, "RPAS"},
        {O::HostZoomToBox, O::HostViewDispatch, "ZOOM"},
    };
    if (V == 28)
        cases.push_back({O::HostSetSuspendGroups, O::HostEnvironmentDispatch, "CSPG"});
    return cases;
}

// Runs every case of the operation table with a fake on each dispatcher that notes which dispatcher
// got which code.
struct DispatchLog {
    std::vector<std::pair<HostOperation, UInt32>> calls;
};
// Global for the same reason as the recording: the entries are plain functions.
DispatchLog gDispatchLog;

// One function for each dispatcher. The call itself carries just the code, so the template
// argument is what tells the log where it arrived.
template <HostOperation D>
GSErrCode LogDispatch(API_HostContext, UInt32 code, void*, void*, void*, void*, void*)
{
    gDispatchLog.calls.emplace_back(D, code);
    return NoError;
}

TEST(HostSelectorOperations, EachCarriesItsCodeToItsDispatcher)
{
    const std::vector<SelectorCase> selectors = SelectorCasesOfThisVersion();
    ASSERT_FALSE(selectors.empty());
    ScopedHostTable table(kContext);
    // The four dispatchers are the only entries filled, so a selector operation sent to any other
    // slot would answer "not supported".
    table.Set<HostOperation::HostEnvironmentDispatch>(&LogDispatch<HostOperation::HostEnvironmentDispatch>);
    table.Set<HostOperation::HostInputDispatch>(&LogDispatch<HostOperation::HostInputDispatch>);
    table.Set<HostOperation::HostParameterDispatch>(&LogDispatch<HostOperation::HostParameterDispatch>);
    table.Set<HostOperation::HostViewDispatch>(&LogDispatch<HostOperation::HostViewDispatch>);

    const std::vector<OperationCase> cases = AllCases();
    for (const SelectorCase& s : selectors) {
        SCOPED_TRACE(ACAPI::GetHostOperationName(s.op));
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const OperationCase& x) { return x.op == s.op; });
        // An ASSERT, because the iterator is used below; a selector operation without a case would
        // otherwise be read past the end.
        ASSERT_NE(c, cases.end());
        gDispatchLog.calls.clear();
        EXPECT_EQ(c->call(), NoError);
        ASSERT_EQ(gDispatchLog.calls.size(), 1u);
        EXPECT_EQ(gDispatchLog.calls[0].first, s.dispatcher);
        // The casts to unsigned characters keep a character above 127 from being extended with its
        // sign over the higher bytes. "ZOOM" gives 0x5A4F4F4D.
        const UInt32 expectedCode = (UInt32(UChar(s.code[0])) << 24) | (UInt32(UChar(s.code[1])) << 16) |
                                    (UInt32(UChar(s.code[2])) << 8) | UInt32(UChar(s.code[3]));
        EXPECT_EQ(gDispatchLog.calls[0].second, expectedCode);
    }
}

// ---- Group suspension -------------------------------------------------------------------------------

struct SuspensionHost {
    bool on = false;
    // The answer to reading the state; anything but NoError makes the read fail, while setting and
    // toggling go on working.
    GSErrCode readAnswer = NoError;
    int reads = 0;
    int toggles = 0;
    int stateSets = 0;
    // Every code the environment entry received, in order, so a test can prove that a request was
    // not made.
    std::vector<UInt32> codes;
};

// Plays the environment dispatcher with the state kept in the context. The first value serves both
// ways: the read writes the state to it, the set takes the state from it.
GSErrCode SuspensionEnvironment(API_HostContext context, UInt32 code, void* par1, void*, void*, void*, void*)
{
    SuspensionHost& host = ScopedHostTable::ContextAs<SuspensionHost>(context);
    host.codes.push_back(code);
    if (code == ACAPI::SelectorIsSuspendGroupsOn) {
        ++host.reads;
        // A failing read returns before it writes, so the wrapper gets no state it could act on.
        if (host.readAnswer != NoError)
            return host.readAnswer;
        *static_cast<bool*>(par1) = host.on;
        return NoError;
    }
    if (code == ACAPI::SelectorSetSuspendGroups) {
        ++host.stateSets;
        host.on = *static_cast<const bool*>(par1);
        return NoError;
    }
    // Other codes are refused, but they were recorded above, so the comparison of the codes shows
    // them too.
    return APIERR_BADPARS;
}

GSErrCode SuspensionToolCommand(API_HostContext context, const GS::Array<API_Guid>* elements, UInt32 command)
{
    SuspensionHost& host = ScopedHostTable::ContextAs<SuspensionHost>(context);
    // The toggle is meant for the whole program and not for elements, so it is accepted with an
    // empty list alone; a null list is refused.
    if (command != ACAPI::ToolCommandSuspendGroups || elements == nullptr || !elements->IsEmpty())
        return APIERR_BADPARS;
    ++host.toggles;
    // It can just flip the state. That is why interface 26 must read the state first: a toggle
    // sent while it is already as wanted would turn it the wrong way.
    host.on = !host.on;
    return NoError;
}

struct SuspensionCase {
    const char* name;
    bool on;
    bool wanted;
    GSErrCode readAnswer;
    // This and the two fields below hold for interface 26. With 28 the test expects NoError and
    // the wanted state in every case.
    GSErrCode result;
    bool onAfter;
    int toggles;  // interface 26
};

void PrintTo(const SuspensionCase& c, std::ostream* os) { *os << c.name; }

class HostSetSuspendGroupsTest : public ::testing::TestWithParam<SuspensionCase> {};

TEST_P(HostSetSuspendGroupsTest, ReachesTheWantedState)
{
    const SuspensionCase& c = GetParam();
    // Declared before the table, whose context points to it, so it is destroyed after the table.
    SuspensionHost host;
    host.on = c.on;
    host.readAnswer = c.readAnswer;
    ScopedHostTable table(ScopedHostTable::ContextOf(&host));
    table.Set<HostOperation::HostEnvironmentDispatch>(&SuspensionEnvironment);
    table.Set<HostOperation::HostElementToolCommand>(&SuspensionToolCommand);

    const GSErrCode result = HostSetSuspendGroups(c.wanted);
    // With 28 nothing is read, so the case with a failing read succeeds there as well.
    if (V == 28) {
        // One 'CSPG' with the wanted state, without reading the state first.
        EXPECT_EQ(result, NoError);
        EXPECT_EQ(host.codes, std::vector<UInt32>{ACAPI::SelectorSetSuspendGroups});
        EXPECT_EQ(host.on, c.wanted);
        EXPECT_EQ(host.toggles, 0);
    } else {
        // Read with 'ISSG', then toggle with the tool command 'SUSP' only when needed; never 'CSPG'.
        EXPECT_EQ(result, c.result);
        // One read in every case, the failing one included: no second try, and no check after the
        // toggle.
        EXPECT_EQ(host.codes, std::vector<UInt32>{ACAPI::SelectorIsSuspendGroupsOn});
        EXPECT_EQ(host.on, c.onAfter);
        EXPECT_EQ(host.toggles, c.toggles);
        EXPECT_EQ(host.stateSets, 0);
    }
}

// The last case starts off and wants on, so a toggle would be due. The failed read must prevent
// it, and its error must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    States, HostSetSuspendGroupsTest,
    ::testing::Values(SuspensionCase{"OffToOn", false, true, NoError, NoError, true, 1},
                      SuspensionCase{"OnToOff", true, false, NoError, NoError, false, 1},
                      SuspensionCase{"AlreadyOn", true, true, NoError, NoError, true, 0},
                      SuspensionCase{"AlreadyOff", false, false, NoError, NoError, false, 0},
                      SuspensionCase{"ReadFails", false, true, APIERR_GENERAL, APIERR_GENERAL, false, 0}),
    [](const ::testing::TestParamInfo<SuspensionCase>& info) { return info.param.name; });

TEST(HostSetSuspendGroups, WithoutItsEntriesIsNotSupported)
{
    ScopedHostTable table(kContext);
    // Holds for both versions: with 28 the dispatcher is empty, with 26 the read that has to come
    // first already fails.
    EXPECT_EQ(HostSetSuspendGroups(true), APIERR_NOTSUPPORTED);
}

TEST(HostSetSuspendGroups, CodeCspgExistsOnlyForInterface28)
{
    // The operation is a selector in 28 and composed in 26, never both. The case table and the
    // coverage test rely on this split.
    EXPECT_EQ(ACAPI::IsSelectorOperation(HostOperation::HostSetSuspendGroups, V), V == 28);
    EXPECT_EQ(ACAPI::IsComposedOperation(HostOperation::HostSetSuspendGroups, V), V == 26);
}

// ---- Undoable command -------------------------------------------------------------------------------

struct UndoHost {
    // Keeps the address and not the text, so the test can tell that the caller's own string was
    // passed on.
    const GS::UniString* undoText = nullptr;
    int runs = 0;
};

// Runs the command at once, as the host does, and answers its result.
GSErrCode RunCommandNow(API_HostContext context, const GS::UniString* undoText,
                        const std::function<GSErrCode()>* command)
{
    UndoHost& host = ScopedHostTable::ContextAs<UndoHost>(context);
    host.undoText = undoText;
    ++host.runs;
    // Catches nothing, so an exception that escaped the command would pass straight through the
    // host function.
    return (*command)();
}

TEST(HostRunUndoableCommand, RunsTheCommandUnderTheTextAndReturnsItsResult)
{
    UndoHost host;
    ScopedHostTable table(ScopedHostTable::ContextOf(&host));
    table.Set<HostOperation::HostRunUndoableCommand>(&RunCommandNow);
    const GS::UniString text("Ornavo API Function");
    int commandRuns = 0;
    EXPECT_EQ(HostRunUndoableCommand(text, [&] {
                  ++commandRuns;
                  // An error as the result, so a wrapper that dropped the command's answer and
                  // reported success would fail.
                  return APIERR_CANCEL;
              }),
              APIERR_CANCEL);
    // Compares addresses: the host must see this very string, not an equal copy.
    EXPECT_EQ(host.undoText, &text);
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(commandRuns, 1);
}

TEST(HostRunUndoableCommand, AnExceptionOfTheCommandStopsAtTheBoundary)
{
    UndoHost host;
    ScopedHostTable table(ScopedHostTable::ContextOf(&host));
    table.Set<HostOperation::HostRunUndoableCommand>(&RunCommandNow);
    GSErrCode result = NoError;
    // The return type has to be spelled out, because a lambda that does nothing but throw would be
    // deduced to return void.
    EXPECT_NO_THROW(result = HostRunUndoableCommand(GS::UniString("x"), []() -> GSErrCode {
                        throw std::logic_error("Tried to create Wallfrom : Slab");
                    }));
    // The caller sees an ordinary error code in place of the exception. The run counter shows that
    // the command was really started by the host.
    EXPECT_EQ(result, APIERR_GENERAL);
    EXPECT_EQ(host.runs, 1);
}

TEST(HostRunUndoableCommand, EmptyEntryRunsNothing)
{
    ScopedHostTable table(kContext);
    int commandRuns = 0;
    // The comma counts the run and then yields NoError. Neither may happen without an entry,
    // because the command is run by the host and not by the wrapper.
    EXPECT_EQ(HostRunUndoableCommand(GS::UniString("x"), [&] { return ++commandRuns, NoError; }), APIERR_NOTSUPPORTED);
    EXPECT_EQ(commandRuns, 0);
}

// ---- Library-global settings release ----------------------------------------------------------------

int gDisposedLists = 0;

// Really frees the handle besides counting, so the test can check the number of live handles as
// well as the number of calls.
GSErrCode CountingDispose(GSHandle* params)
{
    ++gDisposedLists;
    BMKillHandle(params);
    return NoError;
}

TEST(DisposeLibraryGlobalSettings, ReleasesEveryEntrysList)
{
    ScopedHostTable table(kContext);
    table.Set<HostOperation::HostDisposeParameterHandle>(&CountingDispose);
    // Taken before the three allocations below, so an equal count at the end means that all of
    // them were freed.
    const UInt32 liveBefore = GS::GetLiveHandleCount();
    // Zeroes the entries that get no list. The expected three calls show that null handles are not
    // sent to the host.
    API_LibraryGlobalSettings settings = {};
    settings.entryCount = 2;
    settings.entries[0].params = BMAllocateHandle(16, "test");
    settings.entries[1].params = BMAllocateHandle(16, "test");
    settings.entries[5].params = BMAllocateHandle(16, "test");  // beyond entryCount, released all the same
    gDisposedLists = 0;
    DisposeLibraryGlobalSettings(&settings);
    EXPECT_EQ(gDisposedLists, 3);
    // The count is cleared as well as the handles, so the settings read as empty afterwards.
    EXPECT_EQ(settings.entryCount, 0);
    EXPECT_EQ(settings.entries[5].params, nullptr);
    EXPECT_EQ(GS::GetLiveHandleCount(), liveBefore);
}

// ---- The table copy ---------------------------------------------------------------------------------

TEST(HostFunctionTableCopy, CopiesExactlyTheHostTableOfThisVersion)
{
    // With pointers of eight bytes this is 625 entries for interface 26 and 643 for 28.
    const std::size_t expectedBytes = V == 26 ? 5000 : 5144;
    EXPECT_EQ(sizeof(HostFunctionTable::entries), expectedBytes);
    EXPECT_EQ(ScopedHostTable::GetByteSize(), expectedBytes);

    ResetHostFunctionTable();
    EXPECT_FALSE(IsHostFunctionTablePresent());
    // Exactly the table's bytes, on the heap: a longer read is caught by the address sanitizer.
    std::vector<unsigned char> source(expectedBytes);
    // Gives 1, 8, 15 and so on, modulo 256. Neighbouring bytes differ, and so do neighbouring
    // entries, so a copy that was shifted would not compare equal.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7 + 1);
    InstallHostFunctionTable(source.data());
    EXPECT_TRUE(IsHostFunctionTablePresent());
    EXPECT_EQ(std::memcmp(GetHostFunctionTable().entries, source.data(), expectedBytes), 0);
    // Needed before any other test: the entries now hold pattern bytes, and a wrapper would take
    // them for functions and call them.
    ResetHostFunctionTable();
}

TEST(HostFunctionTableCopy, NullSourceChangesNothing)
{
    ResetHostFunctionTable();
    // Must leave the table absent; a present but empty one would be a change too.
    InstallHostFunctionTable(nullptr);
    EXPECT_FALSE(IsHostFunctionTablePresent());
}

TEST(HostFunctionTableCopy, AbsentUntilInstalledAndClearedWithTheScope)
{
    ResetHostFunctionTable();
    EXPECT_FALSE(IsHostFunctionTablePresent());
    {
        ScopedHostTable table(kContext);
        EXPECT_TRUE(IsHostFunctionTablePresent());
        EXPECT_EQ(GetHostContext(), kContext);
    }
    EXPECT_FALSE(IsHostFunctionTablePresent());
    // The context goes with the table. A stale one would point to an object that may have ended
    // with its test.
    EXPECT_EQ(GetHostContext(), nullptr);
}

GSErrCode Answer3DInfo(API_HostContext, const API_ElementHeader*, API_3DInfoRecord*) { return NoError; }

TEST(HostFunctionTableCopy, ReadsEachOperationFromThisVersionsSlotOnly)
{
    // The other of the two versions, so that the same operation can be looked up in both layouts.
    constexpr int other = V == 26 ? 28 : 26;
    const Int32 own = ACAPI::GetEntrySlot(HostOperation::HostGet3DInfo, V);
    const Int32 foreign = ACAPI::GetEntrySlot(HostOperation::HostGet3DInfo, other);
    // The test proves something only if the two slots differ and the foreign one still lies inside
    // this version's table; these two checks make sure of it.
    ASSERT_NE(own, foreign);
    ASSERT_LT(static_cast<std::size_t>(foreign), HostFunctionTable::EntryCount);

    std::vector<ACAPI::HostEntry> entries(HostFunctionTable::EntryCount, nullptr);
    // A working function in the place where the other version keeps the operation. This version's
    // own slot stays empty, so the call below must not find it.
    entries[static_cast<std::size_t>(foreign)] = ACAPI::ToHostEntry<HostOperation::HostGet3DInfo, V>(&Answer3DInfo);
    InstallHostFunctionTable(entries.data());
    API_3DInfoRecord info = {};
    EXPECT_EQ(HostGet3DInfo(API_ElementHeader{}, &info), APIERR_NOTSUPPORTED);

    entries[static_cast<std::size_t>(own)] = entries[static_cast<std::size_t>(foreign)];
    // The installed table is a copy, so changing the vector has no effect until it is installed
    // again.
    InstallHostFunctionTable(entries.data());
    // The function stands in both slots now; only filling this version's own one has changed the
    // answer.
    EXPECT_EQ(HostGet3DInfo(API_ElementHeader{}, &info), NoError);
    ResetHostFunctionTable();
}

}  // namespace
