// Wall joints and wall relations: the L corner, T and X of the design's worked example,
// continuations, nodes of three walls, the tolerance, and how changes reach joined walls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/BodyChecker.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

// Lays out walls whose ends or sides meet and checks what the project works out for them:
// connection lists, the kind of joint at each end, plan outlines and the resulting bodies. At a
// corner the wall created first runs through to the other's outer face and the later one stops at
// its near face, so the order of the AddWall calls is part of a test's input. Relations and bodies
// are fetched again after an edit, because adding, moving or deleting one wall can alter its
// neighbours. MakeWall leaves thickness and face distance at their defaults, which put the faces
// 0.15 to either side of the line.
Wall MakeWall(Vec2 b, Vec2 e, double height = 3.0, double base = 0.0)
{
    Wall w;
    w.begin = b;
    w.end = e;
    w.height = height;
    w.baseOffset = base;
    return w;
}

// Keeps the order of the list, so the comparisons built on it check order as well as content.
std::vector<GS::Guid> Guids(const std::vector<WallConnection>& list)
{
    std::vector<GS::Guid> out;
    for (const WallConnection& c : list)
        out.push_back(c.wall);
    return out;
}

// Takes four corners in the order begin left, end left, end right, begin right, left being seen
// from begin to end. Index i % 4 returns to the first corner for coordinate 5, which checks that
// the contour is closed. Coordinate 0 is skipped because the form counts from 1.
void ExpectOutline(const HostPolygon& outline, const std::vector<Vec2>& corners)
{
    ASSERT_EQ(outline.contourEnds, (std::vector<Int32>{0, 5}));
    ASSERT_EQ(outline.coords.size(), 6u);
    EXPECT_TRUE(outline.arcs.empty());
    for (std::size_t i = 0; i < 5; ++i) {
        const Vec2 want = corners[i % 4];
        EXPECT_NEAR(outline.coords[i + 1].x, want.x, 1e-12) << "corner " << i + 1;
        EXPECT_NEAR(outline.coords[i + 1].y, want.y, 1e-12) << "corner " << i + 1;
    }
}

// Only the lists named are non-empty, holding exactly the given walls.
void ExpectLists(const WallRelation& rel, const std::vector<std::pair<int, std::vector<GS::Guid>>>& want)
{
    // All five lists are visited, so a connection filed under a list the caller did not name fails
    // too. A list named twice would keep the last entry.
    for (int k = 1; k <= 5; ++k) {
        std::vector<GS::Guid> expected;
        for (const auto& [list, guids] : want)
            if (list == k)
                expected = guids;
        EXPECT_EQ(Guids(rel.List(k)), expected) << "connection list " << k;
    }
}

// Uses at(0), so a model without bodies throws instead of handing out an invalid reference.
const Body& BodyOf(const Project& p, const GS::Guid& g)
{
    return p.GetModel(g)->bodies.at(0);
}

TEST(WallJoint, FreeWallOutlineIsItsFourCorners)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const auto rel = p.GetWallRelation(a);
    ASSERT_TRUE(rel);
    // The outline starts at the begin point's left corner, 0.15 above the line, and goes clockwise
    // for a wall along +x.
    ExpectOutline(rel->outline, {{0, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}});
    ExpectLists(*rel, {});
    EXPECT_EQ(rel->atBegin.kind, EndJoint::Free);
    EXPECT_EQ(rel->atEnd.kind, EndJoint::Free);
}

TEST(WallJoint, LCornerFirstWallRunsThroughSecondStopsAtItsNearFace)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const EditResult rb = p.AddWall(MakeWall({5, 0}, {5, 4}));
    const GS::Guid b = rb.guid;
    // The new wall itself is not listed as affected, just the earlier wall whose end it changed.
    EXPECT_EQ(rb.affected, std::vector<GS::Guid>{a});

    const auto ra = p.GetWallRelation(a);
    const auto relB = p.GetWallRelation(b);
    // A grows from 5 to 5.15 to reach B's outer face, while B gives up its first 0.15 and starts
    // at y = 0.15.
    ExpectOutline(ra->outline, {{0, 0.15}, {5.15, 0.15}, {5.15, -0.15}, {0, -0.15}});
    ExpectOutline(relB->outline, {{4.85, 0.15}, {4.85, 4}, {5.15, 4}, {5.15, 0.15}});
    ExpectLists(*ra, {{kJoinedAtEnd, {b}}});
    ExpectLists(*relB, {{kJoinedAtBegin, {a}}});
    EXPECT_EQ(ra->atEnd.kind, EndJoint::RunsThrough);
    EXPECT_EQ(ra->atEnd.partner, b);
    EXPECT_EQ(relB->atBegin.kind, EndJoint::StopsAtFace);
    EXPECT_EQ(relB->atBegin.partner, a);

    // A's end face lies at x = 5.15 facing +x, flush with B's outer face; B's begin face at
    // y = 0.15 facing -y, on A's inner face.
    const Body& bodyA = BodyOf(p, a);
    const Body& bodyB = BodyOf(p, b);
    EXPECT_TRUE(IsClosedSolid(bodyA));
    EXPECT_TRUE(IsClosedSolid(bodyB));
    ASSERT_EQ(PolygonsOnPlane(bodyA, {1, 0, 0}, {5.15, 0, 0}).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(bodyB, {1, 0, 0}, {5.15, 0, 0}).size(), 1u);
    const auto bBegin = PolygonsOnPlane(bodyB, {0, -1, 0}, {0, 0.15, 0});
    ASSERT_EQ(bBegin.size(), 1u);
    const Box face = BoundsOf(ContourPoints(bodyB, *bBegin[0])[0]);
    EXPECT_NEAR(face.lo.x, 4.85, 1e-12);
    EXPECT_NEAR(face.hi.x, 5.15, 1e-12);
    // The lengths 5.15 and 4 - 0.15 = 3.85 add up to 9.0, so the corner square belongs to A and is
    // counted once.
    EXPECT_NEAR(Volume(bodyA) + Volume(bodyB), 0.3 * 3.0 * (5.15 + 3.85), 1e-12);
}

TEST(WallJoint, LCornerMadeTheOtherWayRoundSwapsTheRoles)
{
    Project p;
    const GS::Guid b = p.AddWall(MakeWall({5, 0}, {5, 4})).guid;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    // B came first, so it now reaches down to y = -0.15 and A ends at x = 4.85, B's near face.
    ExpectOutline(p.GetWallRelation(b)->outline, {{4.85, -0.15}, {4.85, 4}, {5.15, 4}, {5.15, -0.15}});
    ExpectOutline(p.GetWallRelation(a)->outline, {{0, 0.15}, {4.85, 0.15}, {4.85, -0.15}, {0, -0.15}});
    EXPECT_EQ(p.GetWallRelation(b)->atBegin.kind, EndJoint::RunsThrough);
    EXPECT_EQ(p.GetWallRelation(a)->atEnd.kind, EndJoint::StopsAtFace);
}

TEST(WallJoint, ObliqueCornerCutsAlongTheOtherWallsFaces)
{
    Project p;
    // The corner turns by one radian, about 57 degrees, so a cut square to A's own line would miss
    // B's faces.
    const double c = std::cos(1.0), s = std::sin(1.0);
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({5, 0}, {5 + 4 * c, 4 * s})).guid;
    const Body& bodyA = BodyOf(p, a);
    const Body& bodyB = BodyOf(p, b);
    EXPECT_TRUE(IsClosedSolid(bodyA));
    EXPECT_TRUE(IsClosedSolid(bodyB));
    // A runs to B's outer (right) face, square to B; B stops on A's inner face y = 0.15.
    const Vec3 bRight{s, -c, 0};
    EXPECT_EQ(PolygonsOnPlane(bodyA, bRight, Vec3{5, 0, 0} + 0.15 * bRight).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(bodyB, bRight, Vec3{5, 0, 0} + 0.15 * bRight).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(bodyB, {0, -1, 0}, {0, 0.15, 0}).size(), 1u);
}

// Height and base of the wall that runs into the side, both kept within the 3.0 of the wall it
// meets.
struct TCase {
    const char* name;
    double height;
    double base;
};

class WallJointT : public ::testing::TestWithParam<TCase> {};

TEST_P(WallJointT, EndOnAnotherWallsSideStopsAtItsFace)
{
    const TCase& tc = GetParam();
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {10, 0})).guid;
    // C runs downwards in plan, from y = 4 to 0, so its left side is +x and its outline starts at
    // 5.15.
    const GS::Guid c = p.AddWall(MakeWall({5, 4}, {5, 0}, tc.height, tc.base)).guid;
    const auto ra = p.GetWallRelation(a);
    const auto rc = p.GetWallRelation(c);
    ExpectLists(*ra, {{kEndsOnSide, {c}}});
    ExpectLists(*rc, {{kStopsAgainstSide, {a}}});
    // The distance is measured from A's begin along its line, which locates the contact on A.
    EXPECT_DOUBLE_EQ(ra->List(kEndsOnSide)[0].along, 5.0);
    EXPECT_EQ(rc->atEnd.kind, EndJoint::StopsAtSide);
    // A is unchanged by the joint, while C is cut back from A's line to A's face at y = 0.15.
    ExpectOutline(ra->outline, {{0, 0.15}, {10, 0.15}, {10, -0.15}, {0, -0.15}});
    ExpectOutline(rc->outline, {{5.15, 4}, {5.15, 0.15}, {4.85, 0.15}, {4.85, 4}});

    // A keeps its whole face at y = 0.15; C's end face lies on it, facing into A, over C's own height.
    const Body& bodyA = BodyOf(p, a);
    const Body& bodyC = BodyOf(p, c);
    EXPECT_TRUE(IsClosedSolid(bodyA));
    EXPECT_TRUE(IsClosedSolid(bodyC));
    const auto aFace = PolygonsOnPlane(bodyA, {0, 1, 0}, {0, 0.15, 0});
    ASSERT_EQ(aFace.size(), 1u);
    const Box af = BoundsOf(ContourPoints(bodyA, *aFace[0])[0]);
    const auto cEnd = PolygonsOnPlane(bodyC, {0, -1, 0}, {0, 0.15, 0});
    ASSERT_EQ(cEnd.size(), 1u);
    const Box ce = BoundsOf(ContourPoints(bodyC, *cEnd[0])[0]);
    EXPECT_NEAR(ce.lo.x, 4.85, 1e-12);
    EXPECT_NEAR(ce.hi.x, 5.15, 1e-12);
    // With the raised base, C's end face covers z = 1.0 to 2.0, taken from C's own base and height
    // and not from A's.
    EXPECT_NEAR(ce.lo.z, tc.base, 1e-12);
    EXPECT_NEAR(ce.hi.z, tc.base + tc.height, 1e-12);
    EXPECT_GE(ce.lo.z, af.lo.z);
    EXPECT_LE(ce.hi.z, af.hi.z);
    EXPECT_NEAR(af.lo.z, 0.0, 1e-12);
    EXPECT_NEAR(af.hi.z, 3.0, 1e-12);
}

// As high as A: A's face is cut in two; lower: a notch at the bottom; on a raised base: a hole.
const TCase kTCases[] = {{"AsHigh", 3.0, 0.0}, {"Lower", 2.0, 0.0}, {"RaisedBase", 1.0, 1.0}};
INSTANTIATE_TEST_SUITE_P(Heights, WallJointT, ::testing::ValuesIn(kTCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WallJoint, TDoesNotDependOnCreationOrder)
{
    Project p;
    // Here the stopping wall exists first. An end on a side fixes the roles by geometry, so the
    // result equals that of the other order, unlike at a corner.
    const GS::Guid c = p.AddWall(MakeWall({5, 4}, {5, 0})).guid;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {10, 0})).guid;
    ExpectOutline(p.GetWallRelation(c)->outline, {{5.15, 4}, {5.15, 0.15}, {4.85, 0.15}, {4.85, 4}});
    ExpectLists(*p.GetWallRelation(a), {{kEndsOnSide, {c}}});
}

TEST(WallJoint, CrossingWallsKeepTheirFullBodies)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {10, 0})).guid;
    const GS::Guid d = p.AddWall(MakeWall({5, -3}, {5, 3})).guid;
    const auto ra = p.GetWallRelation(a);
    const auto rd = p.GetWallRelation(d);
    ExpectLists(*ra, {{kCrossing, {d}}});
    ExpectLists(*rd, {{kCrossing, {a}}});
    // D starts at y = -3 and meets A's line at y = 0, 3.0 from its begin.
    EXPECT_DOUBLE_EQ(rd->List(kCrossing)[0].along, 3.0);
    ExpectOutline(rd->outline, {{4.85, -3}, {4.85, 3}, {5.15, 3}, {5.15, -3}});
    for (const GS::Guid& g : {a, d}) {
        const Body& b = BodyOf(p, g);
        EXPECT_TRUE(IsClosedSolid(b));
        EXPECT_EQ(b.PolygonCount(), 6);
    }
    // D keeps its full length of 6, so the square where the two walls cross lies in both bodies.
    EXPECT_NEAR(Volume(BodyOf(p, d)), 6.0 * 0.3 * 3.0, 1e-12);
}

TEST(WallJoint, StraightContinuationKeepsSquareEnds)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid e = p.AddWall(MakeWall({5, 0}, {9, 0})).guid;
    ExpectLists(*p.GetWallRelation(a), {{kJoinedAtEnd, {e}}});
    ExpectLists(*p.GetWallRelation(e), {{kJoinedAtBegin, {a}}});
    // Neither wall turns at the shared point, so there is no outer face to run to and both end
    // square at x = 5.
    EXPECT_EQ(p.GetWallRelation(a)->atEnd.kind, EndJoint::Continuation);
    ExpectOutline(p.GetWallRelation(a)->outline, {{0, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}});
    ExpectOutline(p.GetWallRelation(e)->outline, {{5, 0.15}, {9, 0.15}, {9, -0.15}, {5, -0.15}});
}

TEST(WallJoint, ThirdWallAtAContinuationStopsAtItsFace)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({5, 0}, {5, 4})).guid;
    // C continues A in a straight line. A, which ran through to 5.15 while it had just B at its
    // end, goes back to a square end at 5, and B still stops at y = 0.15.
    const GS::Guid c = p.AddWall(MakeWall({5, 0}, {10, 0})).guid;
    // Walls meeting at one point list each other in creation order.
    ExpectLists(*p.GetWallRelation(a), {{kJoinedAtEnd, {b, c}}});
    ExpectLists(*p.GetWallRelation(b), {{kJoinedAtBegin, {a, c}}});
    ExpectLists(*p.GetWallRelation(c), {{kJoinedAtBegin, {a, b}}});
    ExpectOutline(p.GetWallRelation(a)->outline, {{0, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}});
    ExpectOutline(p.GetWallRelation(b)->outline, {{4.85, 0.15}, {4.85, 4}, {5.15, 4}, {5.15, 0.15}});
}

TEST(WallJoint, EndsMeetWithinTheToleranceOnly)
{
    struct Case {
        const char* name;
        double gap;
        bool joined;
    };
    // The two gaps lie on either side of the tolerance: an offset of 0.00005 still joins, one of
    // 0.0003 does not.
    const Case cases[] = {{"Exact", 0.0, true}, {"WithinTolerance", 5e-5, true}, {"Beyond", 3e-4, false}};
    ASSERT_GT(std::size(cases), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
        // B moves sideways as a whole, so its direction stays square to A and the gap is the sole
        // difference between cases.
        const GS::Guid b = p.AddWall(MakeWall({5 + c.gap, 0}, {5 + c.gap, 4})).guid;
        EXPECT_EQ(p.GetWallRelation(a)->List(kJoinedAtEnd).size(), c.joined ? 1u : 0u);
        EXPECT_EQ(p.GetWallRelation(b)->List(kJoinedAtBegin).size(), c.joined ? 1u : 0u);
    }
}

TEST(WallJoint, WallsOnOtherStoriesDoNotJoin)
{
    Project p;
    ASSERT_TRUE(p.SetStories(0, {0.0, 3.0}).Ok());
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    Wall upper = MakeWall({5, 0}, {5, 4});
    upper.story = 1;
    const EditResult r = p.AddWall(upper);
    // The end points agree in plan, but the upper wall is on story 1, so neither wall takes note
    // of the other.
    EXPECT_TRUE(r.affected.empty());
    ExpectLists(*p.GetWallRelation(a), {});
}

TEST(WallJoint, MovingAWallRecomputesTheWallsItWasAndIsJoinedTo)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({5, 0}, {5, 4})).guid;
    const GS::Guid far = p.AddWall(MakeWall({20, 0}, {25, 0})).guid;
    // This wall meets the far one at its begin, so the far wall already has a joint before B
    // arrives at its other end.
    const GS::Guid other = p.AddWall(MakeWall({20, 0}, {20, 4})).guid;
    const auto farBefore = p.GetWallRelation(far);
    ASSERT_EQ(p.GetWallRelation(a)->atEnd.kind, EndJoint::RunsThrough);

    // B leaves A and meets the far wall's free end; B keeps its creation order, so it runs through.
    const EditResult r = p.Change(b, MakeWall({25, 0}, {25, 4}));
    ASSERT_TRUE(r.Ok());
    // The wall B left comes before the wall it joined; B itself is not listed.
    EXPECT_EQ(r.affected, (std::vector<GS::Guid>{a, far}));
    ExpectOutline(p.GetWallRelation(a)->outline, {{0, 0.15}, {5, 0.15}, {5, -0.15}, {0, -0.15}});
    // B was created second and the far wall third, so the far wall is the one that stops, though
    // it stood there before B arrived.
    EXPECT_EQ(p.GetWallRelation(far)->atEnd.kind, EndJoint::StopsAtFace);
    EXPECT_NE(p.GetWallRelation(far), farBefore);
    // A's body must follow its outline back from 5.15 to 5.0, so the body is renewed along with
    // the relation.
    EXPECT_NEAR(BoundsOf(BodyOf(p, a).vertices).hi.x, 5.0, 1e-12);

    // A change elsewhere leaves A's cached relation alone.
    const auto aBefore = p.GetWallRelation(a);
    // This change reaches the far wall, which shares the point (20, 0), but not A.
    EXPECT_TRUE(p.Change(other, MakeWall({20, 0}, {20, 5})).Ok());
    EXPECT_EQ(p.GetWallRelation(a), aBefore);

    // Deleting B frees the far wall's end.
    const EditResult d = p.Delete(b);
    // B had left A before, so its removal affects just the far wall.
    EXPECT_EQ(d.affected, std::vector<GS::Guid>{far});
    EXPECT_EQ(p.GetWallRelation(far)->atEnd.kind, EndJoint::Free);
}

TEST(WallJoint, ClosedRoomOfFourWallsGivesClosedBodiesThatDoNotOverlap)
{
    Project p;
    const Vec2 c[] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    std::vector<GS::Guid> walls;
    for (int i = 0; i < 4; ++i)
        walls.push_back(p.AddWall(MakeWall(c[i], c[(i + 1) % 4])).guid);
    double volume = 0.0;
    for (const GS::Guid& g : walls) {
        const Body& b = BodyOf(p, g);
        EXPECT_TRUE(IsClosedSolid(b));
        volume += Volume(b);
        EXPECT_EQ(p.GetWallRelation(g)->List(kJoinedAtBegin).size(), 1u);
        EXPECT_EQ(p.GetWallRelation(g)->List(kJoinedAtEnd).size(), 1u);
    }
    // The walls fill the ring between the outer and the inner rectangle exactly.
    EXPECT_NEAR(volume, 3.0 * (6.3 * 4.3 - 5.7 * 3.7), 1e-9);
}

}  // namespace
}  // namespace host::test
