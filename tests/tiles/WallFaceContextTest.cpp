// The wall context against a small fake host: the element type check and its message, the wall's
// reference-line fields, the connection lists read from the wall relation, and the story level under
// the face frame's origin. Real walls, joints and openings are tested against the simulated host
// (tests/integration).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "ACAPI/StorySettings.hpp"
#include "ACAPI/WallRelation.hpp"
#include "GS/Handle.hpp"
#include "Ornavo/HostOperations.hpp"
#include "support/Fake3DModel.hpp"
#include "support/ScopedHostTable.hpp"
#include "tiles/ElementWrapper.hpp"
#include "tiles/WallFaceContext.hpp"

namespace {

using ACAPI::HostOperation;
constexpr double kPi = 3.14159265358979323846;

// The result becomes part of the test's name, so each table needs unique names made of letters,
// digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The number sits in time_low, where Numbers() reads it back. The final 1 keeps even GuidOf(0)
// different from sixteen zero bytes.
API_Guid GuidOf(std::uint32_t n) { return API_Guid{n, 0, 0, 0, 0, {0, 0, 0, 0, 0, 1}}; }

// Looks at raw bytes, padding included, so a record passes only if its whole memory was cleared
// and nothing was set afterwards.
bool IsZero(const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// The host's answers that the wall context asks for besides the 3D model. The entries find it through
// gHost, since the 3D model fake takes the host context.
struct FakeWallHost {
    // A guid that is not a key here is an unreadable element: GetElement answers APIERR_BADID for
    // it.
    std::map<API_Guid, API_ElementRecord> elements;
    // The entry for 0 serves records whose read failed: their type field is still zero, and the
    // error message asks for that type's name.
    std::map<UInt32, std::string> typeNames = {{0, "Nothing"}, {API_WallID, "Wall"}, {API_SlabID, "Slab"}};

    // Wall relation: the five lists, the counts to report (by default the list sizes), and a failure.
    std::vector<API_Guid> lists[API_WallConnectionListCount];
    // Lets the reported count disagree with the number of items in the handle, in either direction
    // or below zero.
    std::map<int, Int32> countOverride;
    std::map<int, bool> nullHandle;  // the list is reported with a null handle
    GSErrCode relationError = NoError;

    // Stories.
    Int16 firstStory = 0;
    std::vector<double> storyLevels = {0.0};
    bool storyListMissing = false;
    GSErrCode storyError = NoError;

    // What the add-on did.
    int elementReads = 0;
    int dirtyRequests = 0;  // a record not zero-filled, a wrong mask, type record or guid
    int relationQueries = 0;
    int relationDisposes = 0;
    int storyQueries = 0;
    std::vector<API_ElemTypeRecord> typeNameQueries;
};
// The host entries are plain functions without an object of their own, so this is their only way
// to the test's data. The fixture sets it before a test and clears it afterwards, so an entry must
// not be called outside a WallContextTest.
FakeWallHost* gHost = nullptr;

GSErrCode GetElement(API_HostContext, API_ElementRecord* element, UInt32 mask)
{
    ++gHost->elementReads;
    // The expected request is all zero except for the guid. Comparing whole records also catches
    // leftovers in fields that the caller never meant to set, and a type filled in before the
    // read.
    API_ElementRecord expected;
    std::memset(&expected, 0, sizeof expected);
    expected.header.guid = element->header.guid;
    if (mask != 0 || std::memcmp(&expected, element, sizeof expected) != 0)
        ++gHost->dirtyRequests;
    const auto found = gHost->elements.find(element->header.guid);
    // The caller's record stays as it was, so after a failed read its type is still 0.
    if (found == gHost->elements.end())
        return APIERR_BADID;
    *element = found->second;
    return NoError;
}

GSErrCode GetElementTypeName(API_HostContext, const API_ElemTypeRecord* type, GS::UniString* name)
{
    // Stored before the lookup, so queries that fail are recorded as well.
    gHost->typeNameQueries.push_back(*type);
    const auto found = gHost->typeNames.find(type->type);
    if (found == gHost->typeNames.end())
        return APIERR_BADPARS;
    *name = GS::UniString(found->second);
    return NoError;
}

GSErrCode GetWallRelation(API_HostContext, const API_Guid*, const API_ElemTypeRecord* relatedType,
                          API_WallRelationRecord* relation, UInt32 mask)
{
    ++gHost->relationQueries;
    // A request must ask for plain walls: wall type, variation 0 and no class. The output record
    // must arrive cleared, because the lists skipped below keep whatever handle value it held.
    if (mask != 0 || relatedType->type != API_WallID || relatedType->variation != 0 ||
        relatedType->classId != APINULLGuid || !IsZero(relation, sizeof *relation))
        ++gHost->dirtyRequests;
    // Returns before any allocation, so the later dispose call finds just the null handles of the
    // cleared record.
    if (gHost->relationError != NoError)
        return gHost->relationError;
    for (int list = 0; list < API_WallConnectionListCount; ++list) {
        const std::vector<API_Guid>& guids = gHost->lists[list];
        const auto count = gHost->countOverride.find(list);
        // The count is written before the checks that skip a list. With two guids and nullHandle
        // set, the caller therefore sees a count of 2 and no handle.
        relation->connectionCounts[list] =
            count != gHost->countOverride.end() ? count->second : static_cast<Int32>(guids.size());
        if (guids.empty() || gHost->nullHandle[list])
            continue;
        // The handle is sized by the guids and not by the reported count: an override of 40 over
        // two guids still allocates two items. Ownership passes to the caller, who has to give the
        // record to DisposeWallRelation.
        relation->connections[list] =
            BMAllocateHandle(static_cast<Int32>(guids.size() * sizeof(API_WallConnectionItem)), "FakeWallRelation");
        API_WallConnectionItem* items = BMHandleData<API_WallConnectionItem>(relation->connections[list]);
        for (std::size_t i = 0; i < guids.size(); ++i)
            items[i] = API_WallConnectionItem{guids[i], 2, 0};
    }
    return NoError;
}

GSErrCode DisposeWallRelation(API_WallRelationRecord* relation)
{
    // Counted on each call, so tests can require exactly one release per query, even after a query
    // that failed.
    ++gHost->relationDisposes;
    // GetWallRelation never fills coords or contourEnds, so both are null here unless the caller
    // has put something into them.
    BMKillHandle(&relation->coords);
    BMKillHandle(&relation->contourEnds);
    for (int list = 0; list < API_WallConnectionListCount; ++list) {
        BMKillHandle(&relation->connections[list]);
        relation->connectionCounts[list] = 0;
    }
    return NoError;
}

// One entry serves many selectors with untyped parameters. For the story settings par1 is the
// output record and par2 points to a UInt32 that must be 0; other selectors are refused before
// either pointer is touched.
GSErrCode EnvironmentDispatch(API_HostContext, UInt32 code, void* par1, void* par2, void*, void*, void*)
{
    if (code != ACAPI::SelectorGetStorySettings)
        return APIERR_NOTSUPPORTED;
    ++gHost->storyQueries;
    API_StorySettings* settings = static_cast<API_StorySettings*>(par1);
    if (*static_cast<UInt32*>(par2) != 0 || !IsZero(settings, sizeof *settings))
        ++gHost->dirtyRequests;
    // Like a failed relation query, this leaves the record cleared and allocates nothing.
    if (gHost->storyError != NoError)
        return gHost->storyError;
    settings->firstStory = gHost->firstStory;
    // The last story is inclusive: first story -1 with three levels gives -1 + 3 - 1 = 1.
    settings->lastStory = static_cast<Int16>(gHost->firstStory + static_cast<Int16>(gHost->storyLevels.size()) - 1);
    // Success with a valid story range but a null list, so a caller that checks just the error
    // code would go on to read through a null handle.
    if (gHost->storyListMissing)
        return NoError;
    // The caller owns this handle and must free it; otherwise the fixture's handle count fails the
    // test.
    settings->stories =
        BMAllocateHandle(static_cast<Int32>(gHost->storyLevels.size() * sizeof(API_StoryEntry)), "FakeStories");
    API_StoryEntry* entries = BMHandleData<API_StoryEntry>(settings->stories);
    for (std::size_t i = 0; i < gHost->storyLevels.size(); ++i) {
        // Indices run without gaps from firstStory: levels {-3, 0, 3} starting at -1 become
        // stories -1, 0 and 1.
        entries[i].index = static_cast<Int16>(gHost->firstStory + static_cast<Int16>(i));
        entries[i].level = gHost->storyLevels[i];
    }
    return NoError;
}

API_ElementRecord WallRecord(const API_Guid& guid, API_Coord begin, API_Coord end, double thickness,
                             double faceDistance, bool flipped)
{
    API_ElementRecord r;
    // Clears padding and every field not set below, so floorInd and baseOffset are 0 until a test
    // changes them.
    std::memset(&r, 0, sizeof r);
    r.header.type = API_WallID;
    r.header.guid = guid;
    r.wall.begin = begin;
    r.wall.end = end;
    r.wall.thickness = thickness;
    r.wall.faceDistance = faceDistance;
    r.wall.flipped = flipped;
    r.wall.height = 2.0;
    // Both slant angles are right angles, which suits the upright face that the story test puts
    // into the 3D model.
    r.wall.firstSlantAngle = r.wall.secondSlantAngle = kPi / 2;
    return r;
}

// A fake host with every entry the wall context uses; no handle may outlive a test.
class WallContextTest : public testing::Test {
protected:
    // Every entry is in place before the test body runs, so tests can build a context at once and
    // only need to fill in host and model data.
    WallContextTest()
    {
        gHost = &host;
        table.Set<HostOperation::HostGetElement>(&GetElement);
        table.Set<HostOperation::HostGetElementTypeName>(&GetElementTypeName);
        table.Set<HostOperation::HostGetWallRelation>(&GetWallRelation);
        table.Set<HostOperation::HostDisposeWallRelation>(&DisposeWallRelation);
        table.Set<HostOperation::HostEnvironmentDispatch>(&EnvironmentDispatch);
        model.Install(table);
    }
    // Locals of the test body are gone by now, so a handle still alive was really leaked. The
    // members are destroyed after this body, which is why host can still be read here.
    ~WallContextTest() override
    {
        EXPECT_EQ(liveBefore, GS::GetLiveHandleCount()) << "a handle was not released";
        EXPECT_EQ(0, host.dirtyRequests) << "a request was not zero-filled or had a wrong argument";
        gHost = nullptr;
    }

    // Declared first and therefore initialised first: the baseline is taken before the other
    // members exist, and handles left over from earlier tests do not count against this one.
    const UInt32 liveBefore = GS::GetLiveHandleCount();
    FakeWallHost host;
    ScopedHostTable table;
    Fake3DModel model;
};

// ---- ElementWrapper ---------------------------------------------------------------------------------

TEST_F(WallContextTest, WrongTypeThrowsWithBothHostTypeNames)
{
    API_ElementRecord slab;
    std::memset(&slab, 0, sizeof slab);
    slab.header.type = API_SlabID;
    slab.header.guid = GuidOf(8);
    host.elements[slab.header.guid] = slab;

    // Written as try and catch because the message matters as well as the type. FAIL covers the
    // case where nothing is thrown.
    try {
        ElementWrapper wrapper(API_WallID, GuidOf(8));
        FAIL() << "a slab was accepted as a wall";
    } catch (const std::logic_error& e) {
        // The whole text is compared, spacing included: first the expected type's name, then the
        // name of the type found.
        EXPECT_STREQ("Tried to create Wallfrom : Slab", e.what());
    }
    // One query for each of the two names. ASSERT stops the test here if the number differs.
    ASSERT_EQ(2u, host.typeNameQueries.size());
    for (const API_ElemTypeRecord& query : host.typeNameQueries) {
        EXPECT_EQ(0u, query.variation);
        EXPECT_EQ(APINULLGuid, query.classId);
    }
}

TEST_F(WallContextTest, UnreadableElementThrowsWithTheNameOfTypeZero)
{
    // The inner catch checks the message and throws again, so that EXPECT_THROW can still check
    // the exception's type. If nothing is thrown, EXPECT_THROW fails.
    EXPECT_THROW(
        {
            try {
                WallFaceContext context(GuidOf(99));
            } catch (const std::logic_error& e) {
                EXPECT_STREQ("Tried to create Wallfrom : Nothing", e.what());
                throw;
            }
        },
        std::logic_error);
    // A failed read is not tried again.
    EXPECT_EQ(1, host.elementReads);
}

TEST_F(WallContextTest, HostWithoutTypeNamesStillGivesTheMessage)
{
    // Both name queries now fail with APIERR_BADPARS and leave the names empty. The exception must
    // still be the element type error, not one about the missing names.
    host.typeNames.clear();
    EXPECT_THROW(
        {
            try {
                ElementWrapper wrapper(API_WallID, GuidOf(99));
            } catch (const std::logic_error& e) {
                EXPECT_STREQ("Tried to create from : ", e.what());
                throw;
            }
        },
        std::logic_error);
}

TEST_F(WallContextTest, ElementOfTheExpectedTypeIsKept)
{
    host.elements[GuidOf(1)] = WallRecord(GuidOf(1), {1, 2}, {3, 4}, 0.3, 0.1, false);
    const ElementWrapper wrapper(API_WallID, GuidOf(1));
    EXPECT_EQ(API_WallID, wrapper.element.header.type);
    EXPECT_EQ(GuidOf(1), wrapper.element.header.guid);
    EXPECT_EQ(3.0, wrapper.element.wall.end.x);
    // Names are needed for the error message alone, so a successful construction must not ask for
    // any.
    EXPECT_TRUE(host.typeNameQueries.empty());
}

// ---- Setup ------------------------------------------------------------------------------------------

struct SetupCase {
    std::string name;
    API_Coord begin;
    API_Coord end;
    bool flipped;
    double direction;
    double length;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

// Directions lie in [0, 2 pi). For ThirdQuadrant the difference is (-3, -3): the angle -3 pi/4
// gains a turn and becomes 5 pi/4, and the length is 3 * sqrt(2). The row at 2e-5 lies above the
// 1e-5 limit and so holds for every interface.
const std::vector<SetupCase> kSetupCases = {
    {"AlongX", {0, 0}, {5, 0}, false, 0.0, 5.0},
    {"AlongY", {1, 1}, {1, 4}, true, kPi / 2, 3.0},
    {"AlongMinusX", {5, 0}, {0, 0}, false, kPi, 5.0},
    {"AlongMinusYIsWrapped", {0, 4}, {0, 0}, true, 3 * kPi / 2, 4.0},
    {"ThirdQuadrant", {1, 1}, {-2, -2}, false, 5 * kPi / 4, 3 * std::sqrt(2.0)},
    {"ZeroLengthHasDirectionZero", {2, 2}, {2, 2}, false, 0.0, 0.0},
#if ORNAVO_HOST_INTERFACE == 28
    // Interface 28: up to 1e-5 a wall has no direction.
    {"TinyWallHasNoDirection", {0, 5e-6}, {0, 0}, false, 0.0, 5e-6},
#else
    {"TinyWallKeepsItsDirection", {0, 5e-6}, {0, 0}, false, 3 * kPi / 2, 5e-6},
#endif
    {"JustLongerThanTheShortLimit", {0, 2e-5}, {0, 0}, false, 3 * kPi / 2, 2e-5},
};

// WallContextTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WallSetupTest : public WallContextTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(WallSetupTest, FillsReferenceLineFields)
{
    const SetupCase& c = GetParam();
    // The flag differs between rows, but thickness and face distance stay fixed, so the face
    // offsets checked below are the same for every row.
    host.elements[GuidOf(1)] = WallRecord(GuidOf(1), c.begin, c.end, 0.3, 0.1, c.flipped);
    const WallFaceContext context(GuidOf(1));

    EXPECT_EQ(c.begin.x, context.begin.x);
    EXPECT_EQ(c.begin.y, context.begin.y);
    EXPECT_EQ(c.end.x, context.end.x);
    EXPECT_EQ(c.end.y, context.end.y);
    EXPECT_NEAR(c.direction, context.directionAngle, 1e-12);
    EXPECT_NEAR(c.length, context.length, 1e-15);
    // Offset 1 is the face distance itself and offset 0 is the rest of the thickness: 0.3 - 0.1 =
    // 0.2. Flipped rows expect the same values, so the flag must not swap them.
    EXPECT_DOUBLE_EQ(0.1, context.faceOffset1);
    EXPECT_DOUBLE_EQ(0.2, context.faceOffset0);
    EXPECT_EQ(c.flipped, context.flipped);
    // These members are filled by BuildTileRecords, not by the constructor.
    EXPECT_TRUE(context.facePolygons.IsEmpty());
    EXPECT_FALSE(context.wallModel.has_value());
    EXPECT_EQ(0, model.infoRequests) << "construction reads no 3D model";
}

INSTANTIATE_TEST_SUITE_P(WallFaceContext, WallSetupTest, testing::ValuesIn(kSetupCases), CaseName<SetupCase>);

TEST(WallFaceContextTables, SetupTableIsNotEmpty) { EXPECT_FALSE(kSetupCases.empty()); }

// ---- CollectConnectedWallGuids ----------------------------------------------------------------------

class ConnectedWallsTest : public WallContextTest {
protected:
    ConnectedWallsTest()
    {
        host.elements[GuidOf(1)] = WallRecord(GuidOf(1), {0, 0}, {5, 0}, 0.3, 0.15, false);
        // List n gets two guids starting at 10 * (n + 1), so list 0 holds 10 and 11 and list 4
        // holds 50 and 51. The tens digit tells which list a result came from. None of these guids
        // has an element record, so collecting must not depend on reading the neighbours.
        for (int list = 0; list < API_WallConnectionListCount; ++list)
            host.lists[list] = {GuidOf(10 * (list + 1)), GuidOf(10 * (list + 1) + 1)};
    }

    // The context is built on each call, so a test must change the host's lists before calling
    // this.
    GS::Array<API_Guid> Collect(bool skipLastTwo)
    {
        const WallFaceContext context(GuidOf(1));
        return CollectConnectedWallGuids(context, skipLastTwo);
    }
};

std::vector<std::uint32_t> Numbers(const GS::Array<API_Guid>& guids)
{
    std::vector<std::uint32_t> numbers;
    for (const API_Guid& g : guids)
        numbers.push_back(g.time_low);
    return numbers;
}

TEST_F(ConnectedWallsTest, AllFiveListsInOrder)
{
    EXPECT_EQ((std::vector<std::uint32_t>{10, 11, 20, 21, 30, 31, 40, 41, 50, 51}), Numbers(Collect(false)));
    // One query returns all five lists together, and a single dispose call frees them all.
    EXPECT_EQ(1, host.relationQueries);
    EXPECT_EQ(1, host.relationDisposes);
}

TEST_F(ConnectedWallsTest, SkippingTheLastTwoReadsListsOneToThree)
{
    EXPECT_EQ((std::vector<std::uint32_t>{10, 11, 20, 21, 30, 31}), Numbers(Collect(true)));
    // The host still allocated the two skipped lists, so the release has to cover them too.
    EXPECT_EQ(1, host.relationDisposes);
}

TEST_F(ConnectedWallsTest, GuidInTwoListsComesOncePerOccurrence)
{
    host.lists[0] = {GuidOf(7)};
    host.lists[2] = {GuidOf(7)};
    // Removes the constructor's default guids, leaving the two copies of 7 as the only entries.
    host.lists[1] = host.lists[3] = host.lists[4] = {};
    EXPECT_EQ((std::vector<std::uint32_t>{7, 7}), Numbers(Collect(false)));
}

// Lists 0 and 1 drop out through their counts although their handles exist and still need freeing.
// List 2 gives 30 only, list 3 is cut from 40 to the two items it holds, and list 4 has a count of
// 2 but nothing to read.
TEST_F(ConnectedWallsTest, ListIsReadOnlyWithAHandleAndAPositiveCountWithinTheHandle)
{
    host.countOverride[0] = 0;
    host.countOverride[1] = -3;
    host.countOverride[2] = 1;   // fewer than the handle holds: only the first
    host.countOverride[3] = 40;  // more than the handle holds: no read beyond it
    host.nullHandle[4] = true;   // a count without a list
    EXPECT_EQ((std::vector<std::uint32_t>{30, 40, 41}), Numbers(Collect(false)));
}

TEST_F(ConnectedWallsTest, FailedRelationQueryGivesNoGuidAndIsStillReleased)
{
    // The query fails after the lists were set up, so an empty result shows that the error code is
    // respected.
    host.relationError = APIERR_BADID;
    EXPECT_TRUE(Collect(false).IsEmpty());
    EXPECT_EQ(1, host.relationDisposes);
}

// ---- Story level under the face frame ---------------------------------------------------------------

// The wall from (0, 0) to (4, 0), 0.2 thick, face distance 0.1, unflipped, on story index floorInd, base
// offset 0.5. The fake 3D model holds only its face 0 (y = -0.1, facing -y), 2 high, its bottom at model
// height 3.5 (story level 3 + base offset). Side 0 of an unflipped wall has its origin at the end.
struct StoryCase {
    std::string name;
    Int16 firstStory;
    std::vector<double> levels;
    Int16 floorInd;
    GSErrCode storyError;
    bool listMissing;
    double level;  // the story level the frame's origin is put on
};

void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

// The list position is floorInd - firstStory: 1 - (-1) = 2 selects level 3. Index 2 gives position
// 3, past the three entries, and index -2 gives position -1; both fall back to level 0, as do a
// failed query and a missing list.
const std::vector<StoryCase> kStoryCases = {
    {"LevelOfTheWallsStory", -1, {-3, 0, 3}, 1, NoError, false, 3.0},
    {"LowestStory", -1, {-3, 0, 3}, -1, NoError, false, -3.0},
    {"StoryZeroWithoutStoriesBelow", 0, {3, 6}, 0, NoError, false, 3.0},
    {"QueryFailsLevelZero", -1, {-3, 0, 3}, 1, APIERR_GENERAL, false, 0.0},
    {"IndexAboveTheListLevelZero", -1, {-3, 0, 3}, 2, NoError, false, 0.0},
    {"IndexBelowTheListLevelZero", -1, {-3, 0, 3}, -2, NoError, false, 0.0},
    {"NoStoryListLevelZero", -1, {-3, 0, 3}, 1, NoError, true, 0.0},
};

class StoryLevelTest : public WallContextTest, public testing::WithParamInterface<StoryCase> {};

TEST_P(StoryLevelTest, OriginIsTheWallsBottomAboveItsStoryLevel)
{
    const StoryCase& c = GetParam();
    // The wall uses the model's own guid because the 3D model fake answers for that guid alone.
    API_ElementRecord wall = WallRecord(model.guid, {0, 0}, {4, 0}, 0.2, 0.1, false);
    wall.header.floorInd = c.floorInd;
    wall.wall.baseOffset = 0.5;
    host.elements[model.guid] = wall;
    host.firstStory = c.firstStory;
    host.storyLevels = c.levels;
    host.storyError = c.storyError;
    host.storyListMissing = c.listMissing;
    FakeBody body;
    // The corners span x from 0 to 4 and z from 3.5 to 5.5, matching the record's length and
    // height of 2. The last argument is the face normal, pointing to -y.
    body.AddPolygon({{{4, -0.1, 3.5}, {0, -0.1, 3.5}, {0, -0.1, 5.5}, {4, -0.1, 5.5}}}, {0, -1, 0});
    model.bodies.Push(body);

    WallFaceContext context(model.guid);
    const GS::Array<TileRecord> records = context.BuildTileRecords(0);

    // The level is asked for once per build, also when the answer is an error.
    EXPECT_EQ(1, host.storyQueries);
    ASSERT_EQ(1u, records.GetSize());
    const TileRecord& r = records[0];
    ASSERT_EQ(5u, r.points.GetSize());
    // Comparing bounds keeps the test independent of the corner at which the outline starts and of
    // its direction.
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const API_Coord& p : r.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y);
        maxZ = std::max(maxZ, p.y);
    }
    // Although the origin is at the wall's end, x still runs from 0 to 4, so the frame's x axis
    // points back towards the wall's begin.
    EXPECT_NEAR(0.0, minX, 1e-6);
    EXPECT_NEAR(4.0, maxX, 1e-6);
    // The bottom is 3.5 in the model; less the base offset 0.5 and the story level it is 3.0 -
    // level. Level 3 gives 0 to 2, level -3 gives 6 to 8, and the fallback level 0 gives 3 to 5.
    EXPECT_NEAR(3.0 - c.level, minZ, 1e-6);
    EXPECT_NEAR(5.0 - c.level, maxZ, 1e-6);
    // The wall's own index is passed on even when it lies outside the story list and the level
    // fell back to 0.
    EXPECT_EQ(c.floorInd, r.storyIndex);
    EXPECT_EQ(0.5, r.baseOffset);
}

INSTANTIATE_TEST_SUITE_P(WallFaceContext, StoryLevelTest, testing::ValuesIn(kStoryCases), CaseName<StoryCase>);

// Without rows the parameterised test would have no cases to run.
TEST(WallFaceContextTables, StoryTableIsNotEmpty) { EXPECT_FALSE(kStoryCases.empty()); }

// Which neighbours' models are read: not a parallel or a zero-length one, but one whose record cannot
// be read (its 3D model may still be there).
TEST_F(WallContextTest, ParallelAndZeroLengthNeighboursAreDroppedBeforeTheirModelsAreRead)
{
    host.elements[model.guid] = WallRecord(model.guid, {0, 0}, {4, 0}, 0.2, 0.1, false);
    host.elements[GuidOf(2)] = WallRecord(GuidOf(2), {4, 0}, {4, 0}, 0.2, 0.1, false);  // zero length
    host.elements[GuidOf(3)] = WallRecord(GuidOf(3), {6, 0}, {4, 0}, 0.2, 0.1, false);  // parallel
    host.elements[GuidOf(5)] = WallRecord(GuidOf(5), {4, 0}, {4, 3}, 0.2, 0.1, false);  // square to it
    host.lists[API_ConnectedAtBegin] = {GuidOf(2)};
    host.lists[API_ConnectedAtEnd] = {GuidOf(3), GuidOf(5)};
    host.lists[API_StopsAgainst] = {GuidOf(4)};  // not readable

    WallFaceContext context(model.guid);
    // The records themselves do not matter here; the counters below show which neighbours were
    // read.
    context.BuildTileRecords(0);
    // The wall itself plus guids 2, 3, 5 and 4: each neighbour's record is read once, since the
    // geometry is needed to decide whether to drop it.
    EXPECT_EQ(1 + 4, host.elementReads);
    // The fake has no model for guids 4 and 5, but the requests for them count all the same.
    EXPECT_EQ(3, model.infoRequests) << "the wall, the square neighbour and the unreadable one";
    EXPECT_EQ(1, host.relationDisposes);
}

TEST_F(WallContextTest, FaceWithoutAModelGivesNoRecord)
{
    host.elements[GuidOf(1)] = WallRecord(GuidOf(1), {0, 0}, {4, 0}, 0.2, 0.1, false);
    WallFaceContext context(GuidOf(1));  // the 3D model fake knows another guid only
    EXPECT_TRUE(context.BuildTileRecords(1).IsEmpty());
    EXPECT_TRUE(context.facePolygons.IsEmpty());
    // The optional is set even though nothing was found, which tells a model that was read and is
    // empty from one that has not been read yet.
    ASSERT_TRUE(context.wallModel.has_value());
    EXPECT_TRUE(context.wallModel->GetBodies().IsEmpty());
}

}  // namespace
