// The host function table's layout, for both interface versions: every operation with an entry has
// a slot inside the table and no two share one; selector operations have none and reach their
// dispatcher with their code; the two numberings differ in order.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ACAPI/HostTable.hpp"
#include "ACAPI/LibraryPart.hpp"

namespace {

using ACAPI::HostOperation;

// Checks the lookups that turn a host operation into a place in the function table, for interfaces
// 26 and 28. An operation either has its own slot, goes through a dispatcher's slot with a
// four-character code, or is composed from another command; the tests walk the operation list by
// index and check that the lookups agree on which case holds. The parameterised tests run once per
// version, while the later ones compare the two versions or check names, context use and record
// layouts. A new operation may need its expected counts, codes or names updated here.
struct VersionCase {
    int hostInterface;
    UInt32 entryCount;
    // Eight bytes per entry: 625 * 8 = 5000 and 643 * 8 = 5144.
    std::size_t byteSize;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case with it instead
// of dumping its bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << "interface " << c.hostInterface; }

class HostTableLayout : public ::testing::TestWithParam<VersionCase> {};

TEST_P(HostTableLayout, HasTheTableSizeOfItsVersion)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(ACAPI::GetHostEntryCount(c.hostInterface), c.entryCount);
    EXPECT_EQ(ACAPI::GetHostTableByteSize(c.hostInterface), c.byteSize);
}

TEST_P(HostTableLayout, GivesEveryOperationWithAnEntryItsOwnSlotInsideTheTable)
{
    const int v = GetParam().hostInterface;
    // Maps each slot to the first operation seen with it, so that a clash can name both
    // operations.
    std::map<Int32, HostOperation> owners;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const HostOperation op = ACAPI::OperationAt(i);
        SCOPED_TRACE(ACAPI::GetHostOperationName(op));
        const Int32 slot = ACAPI::GetEntrySlot(op, v);
        // Selector and composed operations are reached through something else, so a slot of their
        // own would be an error.
        const bool ownEntry = !ACAPI::IsSelectorOperation(op, v) && !ACAPI::IsComposedOperation(op, v);
        if (!ownEntry) {
            EXPECT_EQ(slot, ACAPI::NoSlot);
            continue;
        }
        // Stops the test on a negative slot, which the cast in the next check would turn into a
        // huge unsigned number.
        ASSERT_GE(slot, 0);
        EXPECT_LT(static_cast<UInt32>(slot), ACAPI::GetHostEntryCount(v));
        // emplace leaves an existing entry alone, so on a clash it->second is the earlier
        // operation while the trace names the current one.
        const auto [it, fresh] = owners.emplace(slot, op);
        EXPECT_TRUE(fresh) << "slot " << slot << " is also " << ACAPI::GetHostOperationName(it->second);
    }
    // Without a lower bound the loop would also pass if the lookups classed every operation as
    // having no entry.
    EXPECT_GT(owners.size(), 40u);
}

TEST_P(HostTableLayout, RoutesEverySelectorOperationToADispatcherWithASlot)
{
    const int v = GetParam().hostInterface;
    int routed = 0;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const HostOperation op = ACAPI::OperationAt(i);
        ACAPI::SelectorRoute route{};
        if (!ACAPI::GetSelectorRoute(op, v, &route))
            continue;
        SCOPED_TRACE(ACAPI::GetHostOperationName(op));
        ++routed;
        EXPECT_NE(ACAPI::GetEntrySlot(route.dispatcher, v), ACAPI::NoSlot);
        // A dispatcher must not be routed itself, so one lookup always ends at a real slot.
        EXPECT_FALSE(ACAPI::IsSelectorOperation(route.dispatcher, v));
    }
    // Interface 28 routes one operation more: HostSetSuspendGroups, which interface 26 composes
    // instead.
    EXPECT_EQ(routed, v == 28 ? 16 : 15);
}

TEST_P(HostTableLayout, UnknownVersionsHaveNoTableAndNoSlots)
{
    (void)GetParam();
    // 27 lies between the two known versions, so a lookup that merely checks a range from 26 to 28
    // fails here.
    EXPECT_EQ(ACAPI::GetHostEntryCount(27), 0u);
    EXPECT_EQ(ACAPI::GetEntrySlot(HostOperation::HostGetElement, 27), ACAPI::NoSlot);
    // Here the version is known and the operation is not: Count is the end marker of the
    // enumeration.
    EXPECT_EQ(ACAPI::GetEntrySlot(HostOperation::Count, 26), ACAPI::NoSlot);
}

INSTANTIATE_TEST_SUITE_P(Versions, HostTableLayout,
                         ::testing::Values(VersionCase{26, 625, 5000}, VersionCase{28, 643, 5144}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the suffix is built as Interface26 or Interface28.
                             return "Interface" + std::to_string(info.param.hostInterface);
                         });

TEST(HostTableNumbering, DiffersBetweenTheVersionsInOrder)
{
    int reordered = 0;
    int pairs = 0;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        // Starting at i + 1 visits each pair once and never compares an operation with itself.
        for (UInt32 j = i + 1; j < ACAPI::HostOperationCount; ++j) {
            const HostOperation a = ACAPI::OperationAt(i);
            const HostOperation b = ACAPI::OperationAt(j);
            const Int32 a26 = ACAPI::GetEntrySlot(a, 26), b26 = ACAPI::GetEntrySlot(b, 26);
            const Int32 a28 = ACAPI::GetEntrySlot(a, 28), b28 = ACAPI::GetEntrySlot(b, 28);
            // Order means something only for pairs with a slot in both versions.
            if (a26 == ACAPI::NoSlot || b26 == ACAPI::NoSlot || a28 == ACAPI::NoSlot || b28 == ACAPI::NoSlot)
                continue;
            ++pairs;
            // For example, slots 3 and 7 in interface 26 but 9 and 4 in interface 28 give true
            // against false, so the pair counts as reordered.
            if ((a26 < b26) != (a28 < b28))
                ++reordered;
        }
    }
    ASSERT_GT(pairs, 0);
    EXPECT_GT(reordered, 0) << "interface 28 must not only append to interface 26's order";
}

// The selector codes as the host reads them: first character in the most significant byte.
struct CodeCase {
    HostOperation op;
    HostOperation dispatcher;
    const char* text;
    UInt32 value;
    // False where interface 26 has no selector route; interface 28 is expected to route every case
    // in the table.
    bool in26;
};

TEST(HostSelectorCodes, AreFourCharactersOnTheirDispatcher)
{
    using O = HostOperation;
    const std::vector<CodeCase> cases = {
        {O::HostGetMainWindow, O::HostEnvironmentDispatch, "hWND", 0x68574E44u, true},
        {O::HostGetProjectInfo, O::HostEnvironmentDispatch, "PROJ", 0x50524F4Au, true},
        {O::HostGetLibraryGlobalSettings, O::HostEnvironmentDispatch, "GDOP", 0x47444F50u, true},
        {O::HostChangeLibraryGlobalSettings, O::HostEnvironmentDispatch, "CDOP", 0x43444F50u, true},
        {O::HostAddLibraryFolder, O::HostEnvironmentDispatch, "ALIB", 0x414C4942u, true},
        {O::HostIsSuspendGroupsOn, O::HostEnvironmentDispatch, "ISSG", 0x49535347u, true},
        {O::HostGetStorySettings, O::HostEnvironmentDispatch, "GSTO", 0x4753544Fu, true},
        {O::HostSetSuspendGroups, O::HostEnvironmentDispatch, "CSPG", 0x43535047u, false},
        {O::HostDrawRubberLine, O::HostInputDispatch, "DRLI", 0x44524C49u, true},
        {O::HostGetPoint, O::HostInputDispatch, "IPOI", 0x49504F49u, true},
        {O::HostOpenToolSettingsDialog, O::HostInputDispatch, "SETD", 0x53455444u, true},
        {O::HostCloseParameters, O::HostParameterDispatch, "CPAR", 0x43504152u, true},
        {O::HostGetActualParameters, O::HostParameterDispatch, "GPAR", 0x47504152u, true},
        {O::HostOpenParameters, O::HostParameterDispatch, "OPAR", 0x4F504152u, true},
        {O::HostRunParameterScript, O::HostParameterDispatch, "RPAS", 0x52504153u, true},
        {O::HostZoomToBox, O::HostViewDispatch, "ZOOM", 0x5A4F4F4Du, true},
    };
    ASSERT_FALSE(cases.empty());
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The characters are passed one by one with a terminator because text is a pointer, not a
        // literal. For "hWND" the bytes 68, 57, 4E and 44 give 0x68574E44.
        EXPECT_EQ(ACAPI::FourCharCode({c.text[0], c.text[1], c.text[2], c.text[3], '\0'}), c.value);
        for (const int v : {26, 28}) {
            ACAPI::SelectorRoute route{};
            const bool routed = ACAPI::GetSelectorRoute(c.op, v, &route);
            EXPECT_EQ(routed, v == 28 || c.in26) << "interface " << v;
            // route is compared only after a successful lookup; for "CSPG" under interface 26
            // there is nothing to compare.
            if (routed) {
                EXPECT_EQ(route.dispatcher, c.dispatcher);
                EXPECT_EQ(route.code, c.value);
            }
        }
    }
    // Interface 26 sets group suspension through the element tool command instead.
    EXPECT_TRUE(ACAPI::IsComposedOperation(HostOperation::HostSetSuspendGroups, 26));
    EXPECT_FALSE(ACAPI::IsComposedOperation(HostOperation::HostSetSuspendGroups, 28));
    EXPECT_EQ(ACAPI::ToolCommandSuspendGroups, 0x53555350u);
}

TEST(HostOperationNames, NameEveryOperationOnce)
{
    std::set<std::string> names;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const std::string name = ACAPI::GetHostOperationName(ACAPI::OperationAt(i));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(name.rfind("Host", 0), 0u) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
    EXPECT_STREQ(ACAPI::GetHostOperationName(HostOperation::Count), "?");
}

TEST(HostContextUse, OnlyDisposesRegistrationsAndResourcesGoWithoutIt)
{
    std::vector<std::string> without;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i)
        if (!ACAPI::TakesHostContext(ACAPI::OperationAt(i)))
            without.push_back(ACAPI::GetHostOperationName(ACAPI::OperationAt(i)));
    // The comparison covers order as well: the names must come in the order in which OperationAt
    // gives the operations.
    EXPECT_EQ(without, (std::vector<std::string>{"HostDisposeElementExtraData", "HostDisposeWallRelation",
                                                 "HostDisposeParameterHandle", "HostRegisterMenu",
                                                 "HostRegisterEmbeddedLibrary", "HostGetOwnResModule",
                                                 "HostGetResourceString"}));
}

TEST(LibraryPartRecord, HasADifferentLayoutPerVersion)
{
    // Code must pick the record by interface version, since location is found at another offset in
    // the other layout.
    EXPECT_NE(offsetof(API_LibraryPartRecordOf<26>, location), offsetof(API_LibraryPartRecordOf<28>, location));
    EXPECT_EQ(offsetof(API_LibraryPartRecordOf<28>, location), 0u);
    EXPECT_EQ(sizeof(API_LibraryPartRecordOf<26>::uniqueId), 128u);
    EXPECT_EQ(sizeof(API_LibraryPartRecordOf<28>::uniqueId), 256u);
}

}  // namespace
