// Copies that share their tables until one side changes (links, observed elements, the project's wall
// grid): an undo snapshot and the live session must stay independent whichever of them changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Events.hpp"
#include "core/Links.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

// Makes short, repeatable ids: equal numbers give equal guids and different numbers give different
// ones.
GS::Guid G(std::uint8_t n)
{
    API_Guid g{};
    g.time_low = n;
    return GS::Guid(g);
}

// Both sides change after the copy. The snapshot ends with 1 to 2 and 2 to 3, the live links with
// 4 to 1 alone. A table still shared between them would show a link of the other side or lose one
// of its own.
TEST(SharedCopy, LinksCopyAndOriginalChangeIndependently)
{
    Links live;
    ASSERT_TRUE(live.Link(G(1), G(2), 2));
    Links snapshot = live;
    ASSERT_TRUE(snapshot.Link(G(2), G(3), 3));
    ASSERT_TRUE(live.Unlink(G(1), G(2)));
    ASSERT_TRUE(live.Link(G(4), G(1), 5));

    UInt32 flag = 0;
    EXPECT_TRUE(snapshot.Flags(G(1), G(2), &flag));
    EXPECT_EQ(flag, 2u);
    EXPECT_EQ(snapshot.LinksFrom(G(2)), std::vector<GS::Guid>{G(3)});
    EXPECT_TRUE(snapshot.LinksTo(G(1)).empty());
    EXPECT_EQ(snapshot.Count(), 2u);

    // The flag pointer may be null when only the existence of the link matters.
    EXPECT_FALSE(live.Flags(G(1), G(2), nullptr));
    EXPECT_TRUE(live.LinksFrom(G(2)).empty());
    EXPECT_EQ(live.LinksTo(G(1)), std::vector<GS::Guid>{G(4)});
    EXPECT_EQ(live.Count(), 1u);

    EXPECT_FALSE(live.Link(G(4), G(1), 7)) << "an existing link keeps its flag";
    EXPECT_TRUE(live.Flags(G(4), G(1), &flag));
    EXPECT_EQ(flag, 5u);
}

// Observed hands out the current set as a shared, constant pointer, and an undo step keeps it.
// Later changes must therefore go to a copy and leave the step's set with G(1) alone.
TEST(SharedCopy, ObservedSetOfAStepStaysAsItWas)
{
    Events events;
    events.Observe(G(1));
    const std::shared_ptr<const ObservedSet> step = events.Observed();
    events.Observe(G(2));
    events.StopObserving(G(1));
    EXPECT_EQ(step->size(), 1u);
    EXPECT_EQ(step->count(G(1)), 1u);
    EXPECT_FALSE(events.IsObserved(G(1)));
    EXPECT_TRUE(events.IsObserved(G(2)));

    events.SetObserved(step);  // as undo puts it back
    EXPECT_TRUE(events.IsObserved(G(1)));
    EXPECT_FALSE(events.IsObserved(G(2)));
    const std::shared_ptr<const ObservedSet> again = events.Observed();
    // After SetObserved the live side uses the very set that the step holds, so this change has to
    // copy first once more.
    events.Observe(G(3));
    EXPECT_EQ(step->count(G(3)), 0u) << "a set that a step still holds is copied before it changes";
    EXPECT_EQ(again->count(G(3)), 0u);
    EXPECT_TRUE(events.IsObserved(G(3)));
}

// Lists the walls joined at the given wall's end point. The relation is dereferenced unchecked, so
// the wall must exist in the project.
std::vector<GS::Guid> JoinedAtEnd(const Project& p, const GS::Guid& wall)
{
    std::vector<GS::Guid> joined;
    for (const WallConnection& c : p.GetWallRelation(wall)->List(kJoinedAtEnd))
        joined.push_back(c.wall);
    return joined;
}

// A ends at (5, 0), and B and C both start there, so whichever of them a project holds is joined
// at A's end. Each copy gets a different wall, and each must find only its own.
TEST(SharedCopy, ProjectCopiesFindTheirOwnWallsNearby)
{
    Project live;
    Wall a;
    a.begin = {0, 0};
    a.end = {5, 0};
    const GS::Guid wallA = live.AddWall(a).guid;
    // Taken while A is the only wall; the guid of A stays valid in every copy.
    const Project snapshot = live;

    Wall b;
    b.begin = {5, 0};
    b.end = {5, 4};
    const GS::Guid wallB = live.AddWall(b).guid;
    EXPECT_EQ(JoinedAtEnd(live, wallA), std::vector<GS::Guid>{wallB});
    EXPECT_TRUE(JoinedAtEnd(snapshot, wallA).empty()) << "the snapshot's grid does not hold the new wall";

    Project restored = snapshot;  // undo, then a different edit
    Wall c;
    c.begin = {5, 0};
    c.end = {5, -4};
    const GS::Guid wallC = restored.AddWall(c).guid;
    EXPECT_EQ(JoinedAtEnd(restored, wallA), std::vector<GS::Guid>{wallC});
    // Adding C to the restored copy must reach neither the live project nor the snapshot it was
    // copied from.
    EXPECT_EQ(JoinedAtEnd(live, wallA), std::vector<GS::Guid>{wallB});
    EXPECT_TRUE(JoinedAtEnd(snapshot, wallA).empty());
}

}  // namespace
}  // namespace host::test
