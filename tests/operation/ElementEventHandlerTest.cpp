// The element event handler's choice by event code and the request sequences of its paths, against a
// table host whose journal shows every request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "GS/Handle.hpp"
#include "operation/ElementEventHandler.hpp"
#include "operation/RefreshFakeHost.hpp"

namespace {

using refreshtest::RefreshFakeHost;

// Sends single events to ElementEventHandler and checks which host requests follow, and in what
// order. Each test builds elements, links and relations in host_, passes an event through Send,
// and then reads the journal, either whole or by the position of single lines. Building the model
// writes nothing to the journal, so it holds only the requests of the code under test. The live
// handle count is taken before the host is installed, and TearDown compares against it, so a
// handle left unreleased on any tested path fails that test.
class ElementEventHandlerTest : public ::testing::Test {
protected:
    ElementEventHandlerTest() : liveAtStart_(GS::GetLiveHandleCount()) { host_.Install(table_); }
    void TearDown() override { EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_) << "a handle was left alive"; }

    // The header is copied from the host's model, so the event carries the right type and guid
    // even for an element the host is told not to read.
    GSErrCode Send(UInt32 code, const API_Guid& element)
    {
        API_ElementEventRecord event = {};
        event.eventCode = code;
        event.header = host_.elements[element].header;
        return ElementEventHandler(event);
    }

    // Index of the first journal line equal to line; the journal's size when there is none.
    std::size_t IndexOf(const std::string& line) const
    {
        // A missing line compares greater than every line found. An order check a < b therefore
        // proves that a exists but not b, which is why a chain of checks ends by comparing its
        // last index with the journal's size.
        return static_cast<std::size_t>(std::find(host_.journal.begin(), host_.journal.end(), line) -
                                        host_.journal.begin());
    }

    RefreshFakeHost host_;
    ScopedHostTable table_;

private:
    UInt32 liveAtStart_;
};

// ---- The code table: a wall without links or connections ----------------------------------------------

struct CodeCase {
    UInt32 code;
    std::vector<std::string> journal;
};

const std::vector<std::string> kNewWall = {"GetLinks E", "GetElement E", "GetWallRelation E", "DisposeWallRelation",
                                           "Observe E"};
// Differs from a new wall in its last request: the links are asked for again and no observer is
// attached, as this wall has no connection to depend on.
const std::vector<std::string> kChangedWall = {"GetLinks E", "GetElement E", "GetWallRelation E",
                                               "DisposeWallRelation", "GetLinks E"};
const std::vector<std::string> kOnlyItsLinks = {"GetLinks E"};

// Codes without handling expect an empty journal, which means not even the links are asked for.
// The largest UInt32 stands for codes far outside the table.
const CodeCase kCodeCases[] = {
    {0, {}},  {1, kNewWall},      {2, kNewWall},       {3, kChangedWall}, {4, kChangedWall},
    {5, kOnlyItsLinks},           {6, {}},             {7, {}},           {8, {}},
    {9, {}},  {10, {}},           {11, {}},            {12, kOnlyItsLinks}, {13, {}},
    {0xFFFFFFFFu, {}},
};

class HandlerEventCodeTest : public ElementEventHandlerTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(HandlerEventCodeTest, ChoosesTheHandlingByCodeAndAnswersNoError)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    EXPECT_EQ(Send(GetParam().code, e), NoError);
    EXPECT_EQ(host_.journal, GetParam().journal);
}

INSTANTIATE_TEST_SUITE_P(Codes, HandlerEventCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& info) {
                             // The prefix keeps the names readable; the last case becomes
                             // Code4294967295.
                             return "Code" + std::to_string(info.param.code);
                         });

TEST(HandlerEventCodeTable, IsNotEmpty) { EXPECT_GT(sizeof kCodeCases / sizeof kCodeCases[0], 0u); }

TEST_F(ElementEventHandlerTest, NewElementOfAnotherTypeIsLeftAlone)
{
    const API_Guid slab = host_.AddSlab("S", 0.0, {});
    // The slab carries a linked object, so the empty journal shows that the type alone decides,
    // before its links are looked at.
    host_.Link(slab, host_.AddObject("T", {}), 4);
    EXPECT_EQ(Send(API_ElemEventCreated, slab), NoError);
    EXPECT_TRUE(host_.journal.empty());
}

TEST_F(ElementEventHandlerTest, NoExceptionLeavesTheHandler)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    host_.throwFromGetLinks = true;
    // One code from each journal in the table above, and two for the links-only one; each of them
    // reaches the throwing request.
    for (UInt32 code : {1u, 3u, 5u, 12u}) {
        SCOPED_TRACE(code);
        // Starts as an error so that NoError can only come from the handler's return value.
        GSErrCode result = APIERR_GENERAL;
        EXPECT_NO_THROW(result = Send(code, e));
        EXPECT_EQ(result, NoError);
    }
}

// ---- New elements -----------------------------------------------------------------------------------

TEST_F(ElementEventHandlerTest, NewOwnedElementRebuildsItsOwnerLinksToItAndIsObserved)
{
    const API_Guid w = host_.AddWall("W", {0, 0}, {5, 0});
    host_.Link(w, host_.AddObject("T", {}), 2);
    const API_Guid x = host_.AddOwned("X", w);
    EXPECT_EQ(Send(API_ElemEventCreated, x), NoError);
    const std::size_t rebuilt = IndexOf("GetLinks W");
    const std::size_t linked = IndexOf("Link X W 1");
    const std::size_t observed = IndexOf("Observe X");
    EXPECT_LT(rebuilt, linked);
    EXPECT_LT(linked, observed);
    // Closes the chain: without it, a missing observer line would pass the check before.
    EXPECT_LT(observed, host_.journal.size());
}

TEST_F(ElementEventHandlerTest, NewOwnedElementThatCannotBeReadGoesOnWithANullOwner)
{
    const API_Guid x = host_.AddOwned("X", host_.AddWall("W", {0, 0}, {5, 0}));
    host_.unreadable.push_back(x);
    // The failed read does not end the handling. The owner stays the null guid, and the link and
    // observer requests are still made with it.
    EXPECT_EQ(Send(API_ElemEventCreated, x), NoError);
    EXPECT_EQ(host_.journal,
              (std::vector<std::string>{"GetElement X", "GetLinks null", "Link X null 1", "Observe X"}));
}

// ---- Changed elements -------------------------------------------------------------------------------

TEST_F(ElementEventHandlerTest, ChangedWallRebuildsItsTiledNeighbourThenLinksToIt)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    const API_Guid c = host_.AddWall("C", {5, 0}, {5, 4});
    host_.Link(c, host_.AddObject("T", {}), 3);
    // C touches E's end at (5, 0) and carries an object of its own, so a change of E has to
    // rebuild C as well.
    host_.relations[e].lists[API_ConnectedAtEnd] = {c};
    EXPECT_EQ(Send(API_ElemEventEdited, e), NoError);
    // E carried nothing: it is observed as it becomes a dependency's source.
    const std::size_t rebuilt = IndexOf("GetElement C");
    const std::size_t observed = IndexOf("Observe E");
    const std::size_t linked = IndexOf("Link E C 1");
    EXPECT_LT(rebuilt, observed);
    EXPECT_LT(observed, linked);
    EXPECT_LT(linked, host_.journal.size());
    EXPECT_TRUE(host_.Lines("Change E").empty()) << "E has no tiles of its own to update";
}

TEST_F(ElementEventHandlerTest, RefreshDropsTheDependencyLinksThatLeadToNoKeptElement)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    const API_Guid kept = host_.AddWall("A", {5, 0}, {5, 4});
    const API_Guid tiled = host_.AddWall("B", {0, 0}, {0, 4});
    const API_Guid bare = host_.AddWall("C", {2, 0}, {2, 4});
    host_.Link(tiled, host_.AddObject("TB", {}), 2);
    // Flag 1 marks a dependency, not a tile, so C counts as carrying none even though it has a
    // link.
    host_.Link(bare, kept, 1);
    host_.Link(e, kept, 1);
    host_.Link(e, tiled, 1);
    host_.Link(e, bare, 1);
    const API_Guid own = host_.AddObject("TE", {});
    // This target is missing from the keep list too, yet its link must survive: flag 2 is not a
    // dependency.
    host_.Link(e, own, 2);

    GS::Array<API_Guid> keep;
    keep.Push(kept);
    RefreshDependencyLinks(e, keep);

    EXPECT_EQ(host_.Lines("Unlink"), (std::vector<std::string>{"Unlink E B", "Unlink E C"}));
    EXPECT_TRUE(host_.HasLink(e, kept));
    EXPECT_TRUE(host_.HasLink(e, own));
    // B still carries a tile: rebuilt before its link goes; C carries none: only its links are asked.
    EXPECT_LT(IndexOf("GetElement B"), IndexOf("Unlink E B"));
    // An index equal to the journal's size means the line never occurred.
    EXPECT_EQ(IndexOf("GetElement C"), host_.journal.size());
    EXPECT_LT(IndexOf("GetLinks C"), IndexOf("Unlink E C"));
    EXPECT_EQ(IndexOf("GetLinks A"), host_.journal.size()) << "a kept target is not looked at";
}

// ---- Removed elements -------------------------------------------------------------------------------

TEST_F(ElementEventHandlerTest, RemovedWallDeletesItsTilesOnceAndRebuildsEveryDependencyTarget)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    std::vector<API_Guid> targets;
    for (const char* name : {"D0", "D1", "D2"}) {
        const API_Guid d = host_.AddWall(name, {9, 0}, {9, 4});
        host_.Link(d, host_.AddObject(std::string("T") + name, {}), 2);
        targets.push_back(d);
    }
    // Dependencies and tiles alternate on purpose: D0, T1, D1, T2, D2. The first tile link met,
    // T1, deletes both tiles in one request, and the walk must then go on to D1 and D2 without
    // deleting T2 again.
    host_.Link(e, targets[0], 1);
    host_.Link(e, host_.AddObject("T1", {}), 2);
    host_.Link(e, targets[1], 1);
    host_.Link(e, host_.AddObject("T2", {}), 3);
    host_.Link(e, targets[2], 1);

    EXPECT_EQ(Send(API_ElemEventRemoved, e), NoError);
    EXPECT_EQ(host_.Lines("Delete"), std::vector<std::string>{"Delete T1 T2"});
    // Every target is rebuilt, whether it comes before or after E's first tile link.
    for (const char* name : {"D0", "D1", "D2"})
        EXPECT_LT(IndexOf(std::string("GetElement ") + name), host_.journal.size()) << name;
    EXPECT_LT(IndexOf("GetElement D0"), IndexOf("Delete T1 T2"));
    EXPECT_LT(IndexOf("Delete T1 T2"), IndexOf("GetElement D1"));
}

TEST_F(ElementEventHandlerTest, RemovedTileIsUnlinkedFromItsSourceWhoseNeighbourLinksAreThenLookedAt)
{
    const API_Guid w = host_.AddWall("W", {0, 0}, {5, 0});
    const API_Guid t = host_.AddObject("T", {});
    host_.Link(w, t, 2);
    host_.Link(t, w, 5);
    EXPECT_EQ(Send(API_ElemEventRemoved, t), NoError);
    // T's own link leads to W, and the link removed is the opposite one, W to T. W's remaining
    // links and its relation are read only after that, so they no longer include the removed tile.
    EXPECT_EQ(host_.journal, (std::vector<std::string>{"GetLinks T", "GetLinkFlags T W", "Unlink W T", "GetLinks W",
                                                       "GetWallRelation W", "DisposeWallRelation"}));
    EXPECT_FALSE(host_.HasLink(w, t));
}

TEST_F(ElementEventHandlerTest, UpdateInPlaceOnAnElementWithoutLinksDoesNothing)
{
    const API_Guid slab = host_.AddSlab("S", 0.0, {});
    EXPECT_EQ(Send(API_ElemEventUpdateInPlace, slab), NoError);
    // The slab's record is not read: an empty link list is enough to stop.
    EXPECT_EQ(host_.journal, std::vector<std::string>{"GetLinks S"});
}

}  // namespace
