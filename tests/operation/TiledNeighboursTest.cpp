// Which neighbours of a changed element carry tiles, and what a wall's connected walls keep of their
// links to it once a tile has gone, against a table host whose journal shows every request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GS/Handle.hpp"
#include "operation/RefreshFakeHost.hpp"
#include "operation/TiledNeighbours.hpp"

namespace {

using refreshtest::RefreshFakeHost;
using refreshtest::Relation;

class TiledNeighboursTest : public ::testing::Test {
protected:
    // The live handles are counted before the body installs the host, so TearDown compares with
    // the state before the code under test ran.
    TiledNeighboursTest() : liveAtStart_(GS::GetLiveHandleCount()) { host_.Install(table_); }
    void TearDown() override { EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_) << "a handle was left alive"; }

    // Turns guids into the names given when the project was built. Order and duplicates are kept,
    // because the cases check both.
    std::vector<std::string> Names(const GS::Array<API_Guid>& guids) const
    {
        std::vector<std::string> names;
        for (const API_Guid& g : guids)
            names.push_back(host_.NameOf(g));
        return names;
    }

    RefreshFakeHost host_;
    ScopedHostTable table_;

private:
    UInt32 liveAtStart_;
};

// One gathering case: build the project, return the element asked about.
struct GatheringCase {
    const char* name;
    // A function and not a ready project, because the table is built before any fixture exists;
    // each test runs it on its own fresh host.
    std::function<API_Guid(RefreshFakeHost&)> build;
    // Speaks of the element itself. A tile on a connected wall does not set it, it puts that wall
    // among the neighbours.
    bool hasTiles;
    // Compared in order and with repeats, so a wall that is reached through two lists must be
    // named twice.
    std::vector<std::string> neighbours;
};

// A wall that carries one tile behind a dependency link.
API_Guid TiledWall(RefreshFakeHost& h, const std::string& name)
{
    const API_Guid wall = h.AddWall(name, {0, 0}, {5, 0});
    // The dependency link is added first, so a search that looked at the first link alone would
    // take the wall for one without tiles.
    h.Link(wall, h.AddWall(name + "-dep", {9, 9}, {9, 12}), 1);
    h.Link(wall, h.AddObject(name + "-tile", {}), 3);
    return wall;
}

const GatheringCase kGatheringCases[] = {
    {"WallWithoutLinksOrConnections", [](RefreshFakeHost& h) { return h.AddWall("E", {0, 0}, {5, 0}); }, false, {}},
    {"ConnectedWallWithOnlyDependencyLinksIsNotANeighbour",
     [](RefreshFakeHost& h) {
         const API_Guid e = h.AddWall("E", {0, 0}, {5, 0});
         const API_Guid c = h.AddWall("C", {5, 0}, {5, 4});
         // The connected wall has a link, but with flag 1, which does not count as a tile. The
         // link alone must not make it a neighbour.
         h.Link(c, e, 1);
         h.relations[e].lists[API_ConnectedAtEnd] = {c};
         return e;
     },
     false, {}},
    {"ConnectedWallCarryingATileIsANeighbour",
     [](RefreshFakeHost& h) {
         const API_Guid e = h.AddWall("E", {0, 0}, {5, 0});
         h.relations[e].lists[API_ConnectedAtEnd] = {TiledWall(h, "C")};
         return e;
     },
     false, {"C"}},
    {"ConnectedWallWithoutLinksIsNotEvenGathered",
     [](RefreshFakeHost& h) {
         const API_Guid e = h.AddWall("E", {0, 0}, {5, 0});
         // This wall has no links at all, unlike the case with a dependency link, so it drops out
         // before any flag could be looked at.
         h.relations[e].lists[API_EndsOnSide] = {h.AddWall("C", {2, 4}, {2, 0})};
         return e;
     },
     false, {}},
    {"WallInTwoListsComesTwice",
     [](RefreshFakeHost& h) {
         const API_Guid e = h.AddWall("E", {0, 0}, {5, 0});
         const API_Guid c = TiledWall(h, "C");
         h.relations[e].lists[API_ConnectedAtBegin] = {c};
         h.relations[e].lists[API_EndsOnSide] = {c};
         return e;
     },
     false, {"C", "C"}},
    {"EachListIsWalkedToItsOwnCount",
     [](RefreshFakeHost& h) {
         const API_Guid e = h.AddWall("E", {0, 0}, {5, 0});
         Relation& r = h.relations[e];
         r.lists[API_ConnectedAtBegin] = {TiledWall(h, "C1"), TiledWall(h, "C2"), TiledWall(h, "C3")};
         // The list holds three walls but claims two, so C3 must be left out even though it
         // carries a tile like the others.
         r.claimedCount[API_ConnectedAtBegin] = 2;
         r.lists[API_Crossing] = {TiledWall(h, "C4")};
         r.lists[API_StopsAgainst] = {TiledWall(h, "C5"), TiledWall(h, "C6")};
         r.claimedCount[API_StopsAgainst] = 9;  // more than the handle holds: read to its end only
         return e;
     },
     false, {"C1", "C2", "C4", "C5", "C6"}},
    {"ATileLinkBehindOtherLinksMarksTheElement",
     [](RefreshFakeHost& h) { return TiledWall(h, "E"); }, true, {}},
    {"SlabWithASlabTile",
     [](RefreshFakeHost& h) {
         const API_Guid s = h.AddSlab("S", 0.0, {});
         h.Link(s, h.AddObject("T", {}), 4);
         return s;
     },
     true, {}},
    {"OwnedElementGivesItsOwnerEvenWithoutTiles",
     [](RefreshFakeHost& h) {
         const API_Guid w = h.AddWall("W", {0, 0}, {5, 0});
         const API_Guid x = h.AddOwned("X", w);
         // X does have a link, but a dependency link, so its flag stays false. W is given although
         // it has no link of its own: an owner is not tested for tiles.
         h.Link(x, w, 1);
         return x;
     },
     false, {"W"}},
    {"UnreadableElementKeepsItsFlagAndHasNoNeighbours",
     [](RefreshFakeHost& h) {
         const API_Guid e = TiledWall(h, "E");
         h.relations[e].lists[API_ConnectedAtEnd] = {TiledWall(h, "C")};
         // The links are asked before the element is read, so the flag is already true when the
         // read fails. The connected wall C carries a tile too, but without the element's type its
         // relation is not looked up.
         h.unreadable.push_back(e);
         return e;
     },
     true, {}},
    {"OtherTypesHaveNoNeighbours",
     [](RefreshFakeHost& h) { return h.AddElement("Column", API_ColumnID); }, false, {}},
};

class NeighbourGatheringTest : public TiledNeighboursTest, public ::testing::WithParamInterface<GatheringCase> {};

TEST_P(NeighbourGatheringTest, GivesTheTiledNeighboursAndWhetherTheElementCarriesTiles)
{
    const API_Guid element = GetParam().build(host_);
    // Starts as the opposite of the expected value, so the case fails if the function leaves the
    // flag unwritten.
    bool hasTiles = !GetParam().hasTiles;
    const GS::Array<API_Guid> neighbours = CollectTiledNeighbours(element, &hasTiles);
    EXPECT_EQ(hasTiles, GetParam().hasTiles);
    EXPECT_EQ(Names(neighbours), GetParam().neighbours);
    // The element's own links are asked before the element is read.
    ASSERT_GE(host_.journal.size(), 2u);
    // Building the project writes nothing to the journal, so its first line is the first request
    // of the call under test.
    EXPECT_EQ(host_.journal[0], "GetLinks " + host_.NameOf(element));
    // Holds for the cases without a relation as well, where both counts are zero.
    EXPECT_EQ(host_.Lines("GetWallRelation").size(), host_.Lines("DisposeWallRelation").size());
}

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourGatheringTest, ::testing::ValuesIn(kGatheringCases),
                         [](const ::testing::TestParamInfo<GatheringCase>& info) { return std::string(info.param.name); });

TEST(NeighbourGatheringTable, IsNotEmpty) { EXPECT_GT(sizeof kGatheringCases / sizeof kGatheringCases[0], 0u); }

TEST_F(TiledNeighboursTest, GatheringAsksEveryConnectedWallsLinksInListOrder)
{
    const API_Guid e = host_.AddWall("E", {0, 0}, {5, 0});
    Relation& r = host_.relations[e];
    // The end list is filled before the begin list, yet A is expected ahead of B: the order of the
    // lists decides, not the order in which they were filled.
    r.lists[API_ConnectedAtEnd] = {host_.AddWall("B", {5, 0}, {5, 4})};
    r.lists[API_ConnectedAtBegin] = {host_.AddWall("A", {0, 0}, {0, 4})};
    bool hasTiles = false;
    CollectTiledNeighbours(e, &hasTiles);
    // A and B have no links, so no flags are asked for them. The relation is released last, once
    // the walls in its lists have been visited.
    EXPECT_EQ(host_.journal, (std::vector<std::string>{"GetLinks E", "GetElement E", "GetWallRelation E", "GetLinks A",
                                                       "GetLinks B", "DisposeWallRelation"}));
}

TEST_F(TiledNeighboursTest, ReleaseOnASourceThatStillCarriesATileOnlyReadsItsLinks)
{
    const API_Guid s = host_.AddWall("S", {0, 0}, {5, 0});
    host_.Link(s, host_.AddObject("T2", {}), 2);
    // A connected wall that carries a tile itself is there to be passed over: while S has a tile,
    // its relation must not even be requested.
    host_.relations[s].lists[API_ConnectedAtEnd] = {TiledWall(host_, "C")};
    ReleaseNeighbourLinks(s);
    // One flag that marks a tile settles the matter, so the journal ends after the first link of
    // S.
    EXPECT_EQ(host_.journal, (std::vector<std::string>{"GetLinks S", "GetLinkFlags S T2"}));
}

TEST_F(TiledNeighboursTest, ReleaseKeepsTheDependencyLinksOfTheConnectedWalls)
{
    const API_Guid s = host_.AddWall("S", {0, 0}, {5, 0});
    const API_Guid c = host_.AddWall("C", {5, 0}, {5, 4});
    // A second link from C, to a wall other than the source. It shows that just the link leading
    // back to S is examined.
    host_.Link(c, host_.AddWall("X", {5, 4}, {9, 4}), 1);
    host_.Link(c, s, 1);
    host_.relations[s].lists[API_ConnectedAtEnd] = {c};
    ReleaseNeighbourLinks(s);
    EXPECT_TRUE(host_.Lines("Unlink").empty());
    EXPECT_TRUE(host_.HasLink(c, s));
    // The flags of C's link to S are read once and those of its link to X not at all. Flag 1 then
    // keeps the link in place.
    EXPECT_EQ(host_.Lines("GetLinkFlags C"), std::vector<std::string>{"GetLinkFlags C S"});
    EXPECT_EQ(host_.Lines("DisposeWallRelation").size(), 1u);
}

TEST_F(TiledNeighboursTest, ReleaseRemovesATileFlaggedLinkFromAConnectedWallToTheSource)
{
    const API_Guid s = host_.AddWall("S", {0, 0}, {5, 0});
    const API_Guid c = host_.AddWall("C", {5, 0}, {5, 4});
    // The same picture as with the dependency link, except for flag 3 in place of 1; that alone
    // decides between keeping and removing.
    host_.Link(c, s, 3);
    host_.relations[s].lists[API_EndsOnSide] = {c};
    ReleaseNeighbourLinks(s);
    // The direction counts: the link goes from the connected wall to the source, so C is named
    // first.
    EXPECT_EQ(host_.Lines("Unlink"), std::vector<std::string>{"Unlink C S"});
}

TEST_F(TiledNeighboursTest, ReleaseOnASlabFindsNoRelation)
{
    const API_Guid s = host_.AddSlab("S", 0.0, {});
    const API_Guid w = host_.AddWall("W", {0, 0}, {5, 0});
    // W links to the slab with a tile flag, but no relation leads from the slab to W, so the link
    // is not found and stays.
    host_.Link(w, s, 4);
    ReleaseNeighbourLinks(s);
    // The relation is asked for without looking at the element's type, and it is released even
    // though it held no walls.
    EXPECT_EQ(host_.journal, (std::vector<std::string>{"GetLinks S", "GetWallRelation S", "DisposeWallRelation"}));
}

}  // namespace
