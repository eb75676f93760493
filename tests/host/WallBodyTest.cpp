// Wall bodies made by the host: free-standing walls at their true coordinates, openings (holes,
// notches and reveals), slanted and curved walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/BodyChecker.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

// Adds walls and openings to a Project and measures the bodies it makes: polygon counts, faces on
// given planes, vertex positions and volume. The helpers build a wall from its reference line, and
// the tests then change thickness, slant, arc or openings before or after adding it. Bodies are
// fetched after the last edit, because an opening or a changed wall alters the body. The
// closed-solid check goes with the measurements, since matching counts alone would not show a gap.
constexpr double kPi = 3.14159265358979323846;

// Leaves thickness, height and face distance at their defaults. The tests count on 0.3, 3.0 and
// 0.15, which put the faces at 0.15 on both sides of the line.
Wall StraightWall(Vec2 b, Vec2 e)
{
    Wall w;
    w.begin = b;
    w.end = e;
    return w;
}

// For tests that expect a single body. It uses EXPECT because the ASSERT macros of gtest need a
// function returning void.
const Body& OnlyBody(const Project& p, const GS::Guid& g)
{
    const auto model = p.GetModel(g);
    EXPECT_TRUE(model);
    EXPECT_EQ(model->bodies.size(), 1u);
    return model->bodies.front();
}

TEST(WallBody, FreeStandingWallIsABoxOfSixPolygons)
{
    Project p;
    const GS::Guid g = p.AddWall(StraightWall({1, 2}, {6, 2})).guid;
    const auto model = p.GetModel(g);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->bodies.size(), 1u);
    const Body& b = model->bodies[0];
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 6);
    EXPECT_EQ(b.VertexCount(), 8);
    EXPECT_EQ(b.EdgeCount(), 12);
    // Six faces of four edges give 24 references, two for each of the 12 edges, as a closed body
    // needs.
    EXPECT_EQ(b.EdgeRefCount(), 24);
    EXPECT_EQ(b.NormalCount(), 3);  // opposite faces share a normal, reversed by a negative index
    EXPECT_NEAR(Volume(b), 5.0 * 0.3 * 3.0, 1e-12);
    // Three rows of four numbers, rotation and then shift. The identity means the vertices are
    // already in project coordinates.
    const std::array<double, 12> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(b.transformation, identity);
}

// One wall and the place where its eight corners must lie. The wall's own story is overwritten by
// the story given here.
struct PlacementCase {
    const char* name;
    Wall wall;
    Int16 story;
    // The two faces as lateral coordinates: y for walls along x, x for walls along y.
    double faceLo, faceHi;
    // Absolute bottom and top: story level plus base offset, then the height on top. On story 1
    // with a base of 0.5 that is 3.2 + 0.5 = 3.7, up to 6.7.
    double z0, z1;
};

Wall With(Wall w, double thickness, double faceDistance, bool flipped, double base = 0.0)
{
    w.thickness = thickness;
    w.faceDistance = faceDistance;
    w.flipped = flipped;
    w.baseOffset = base;
    return w;
}

class WallPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WallPlacement, VerticesLieAtTheWallsFaces)
{
    const PlacementCase& c = GetParam();
    Project p;
    ASSERT_TRUE(p.SetStories(-1, {-3.0, 0.0, 3.2}).Ok());
    Wall w = c.wall;
    w.story = c.story;
    const Body& b = OnlyBody(p, p.AddWall(w).guid);
    EXPECT_TRUE(IsClosedSolid(b));
    // Comparing exactly is enough here, because both ends of a case's wall hold the same literal.
    const bool alongX = w.begin.y == w.end.y;
    std::vector<Vec3> expected;
    for (double lateral : {c.faceLo, c.faceHi})
        for (double along : {0.0, 4.0})
            for (double z : {c.z0, c.z1})
                expected.push_back(alongX ? Vec3{along, lateral, z} : Vec3{lateral, along, z});
    // Eight vertices in the body and eight distinct corners to find make the match one to one,
    // whatever order the body lists them in.
    ASSERT_EQ(b.VertexCount(), 8);
    for (const Vec3& e : expected) {
        const bool found = std::any_of(b.vertices.begin(), b.vertices.end(),
                                       [&](const Vec3& v) { return Length(v - e) < 1e-12; });
        EXPECT_TRUE(found) << "no vertex at (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
}

// These two walls must stay above kPlacements. Globals of one file that are set up at run time are
// initialised in the order written, and the table copies them.
const Wall kAlongX = StraightWall({0, 0}, {4, 0});
const Wall kAlongY = StraightWall({0, 0}, {0, 4});
const PlacementCase kPlacements[] = {
    {"Centred", With(kAlongX, 0.3, 0.15, false), 0, -0.15, 0.15, 0.0, 3.0},
    {"Face1Offset", With(kAlongX, 0.3, 0.1, false), 0, -0.2, 0.1, 0.0, 3.0},
    {"Flipped", With(kAlongX, 0.3, 0.1, true), 0, -0.1, 0.2, 0.0, 3.0},
    {"Face1OnReferenceLine", With(kAlongX, 0.3, 0.0, false), 0, -0.3, 0.0, 0.0, 3.0},
    {"FlippedFace0OnReferenceLine", With(kAlongX, 0.3, 0.3, true), 0, -0.3, 0.0, 0.0, 3.0},
    // Along +y the left side is -x: face 1 at x = -0.1, face 0 at x = +0.2.
    {"AlongYFace1Offset", With(kAlongY, 0.3, 0.1, false), 0, -0.1, 0.2, 0.0, 3.0},
    {"AlongYFlipped", With(kAlongY, 0.3, 0.1, true), 0, -0.2, 0.1, 0.0, 3.0},
    {"UpperStoryRaisedBase", With(kAlongX, 0.3, 0.15, false, 0.5), 1, -0.15, 0.15, 3.7, 6.7},
    {"BasementStory", With(kAlongX, 0.25, 0.05, true), -1, -0.05, 0.2, -3.0, 0.0},
};
// The case name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, WallPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives each test a new project with one wall 5 long, 0.3 thick and 3 high along x, so openings
// from one test cannot reach another.
class WallWithOpening : public ::testing::Test {
protected:
    Project p;
    GS::Guid wall;
    void SetUp() override { wall = p.AddWall(StraightWall({0, 0}, {5, 0})).guid; }
    // The position is the middle of the opening along the wall, so 2.5 with a width of 1.0 cuts
    // from x = 2.0 to 3.0. A refused opening is reported with the project's message.
    GS::Guid AddOpening(OpeningKind kind, double position, double width, double height, double sill)
    {
        Opening o;
        o.owner = wall;
        o.kind = kind;
        o.position = position;
        o.width = width;
        o.height = height;
        o.sillHeight = sill;
        const EditResult r = p.AddOpening(o);
        EXPECT_TRUE(r.Ok()) << r.message;
        return r.guid;
    }
};

TEST_F(WallWithOpening, WindowCutsAHoleThroughBothFacesWithFourReveals)
{
    const EditResult r = p.AddOpening({wall, OpeningKind::Window, 2.5, 1.0, 1.2, 0.9});
    ASSERT_TRUE(r.Ok());
    // Adding an opening changes its owner's body, so the wall is what the edit reports as
    // affected.
    EXPECT_EQ(r.affected, std::vector<GS::Guid>{wall});
    const Body& b = OnlyBody(p, wall);
    EXPECT_TRUE(IsClosedSolid(b));
    // Six polygons of the plain box and four reveals; the two faces gain a hole but stay one
    // polygon each.
    EXPECT_EQ(b.PolygonCount(), 10);
    EXPECT_NEAR(Volume(b), 5.0 * 0.3 * 3.0 - 1.0 * 1.2 * 0.3, 1e-12);
    for (double side : {1.0, -1.0}) {
        const auto faces = PolygonsOnPlane(b, {0, side, 0}, {0, 0.15 * side, 0});
        ASSERT_EQ(faces.size(), 1u);
        const auto contours = ContourPoints(b, *faces[0]);
        ASSERT_EQ(contours.size(), 2u);
        EXPECT_EQ(contours[0].size(), 4u);
        const Box hole = BoundsOf(contours[1]);
        EXPECT_NEAR(hole.lo.x, 2.0, 1e-12);
        EXPECT_NEAR(hole.hi.x, 3.0, 1e-12);
        EXPECT_NEAR(hole.lo.z, 0.9, 1e-12);
        EXPECT_NEAR(hole.hi.z, 2.1, 1e-12);
    }
    // Jambs face into the opening, the head faces down, the sill up.
    EXPECT_EQ(PolygonsOnPlane(b, {1, 0, 0}, {2, 0, 0}).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(b, {-1, 0, 0}, {3, 0, 0}).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, -1}, {0, 0, 2.1}).size(), 1u);
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, 1}, {0, 0, 0.9}).size(), 1u);
}

TEST_F(WallWithOpening, DoorMakesANotchAndSplitsTheBottom)
{
    // The door covers x = 1.05 to 1.95 and starts at the floor, so it breaks the bottom edge of
    // both faces instead of making a hole.
    AddOpening(OpeningKind::Door, 1.5, 0.9, 2.1, 0.0);
    const Body& b = OnlyBody(p, wall);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 10);  // 2 faces, top, 2 ends, 2 bottom pieces, 2 jambs, head
    EXPECT_NEAR(Volume(b), 5.0 * 0.3 * 3.0 - 0.9 * 2.1 * 0.3, 1e-12);
    for (double side : {1.0, -1.0}) {
        const auto faces = PolygonsOnPlane(b, {0, side, 0}, {0, 0.15 * side, 0});
        ASSERT_EQ(faces.size(), 1u);
        const auto contours = ContourPoints(b, *faces[0]);
        ASSERT_EQ(contours.size(), 1u);
        // The four corners of the face and four of the notch, all in one contour.
        EXPECT_EQ(contours[0].size(), 8u);
    }
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, -1}, {0, 0, 0}).size(), 2u);
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, 1}, {0, 0, 0}).size(), 0u);  // no sill
}

TEST_F(WallWithOpening, WindowsAndDoorsTogetherStayClosed)
{
    AddOpening(OpeningKind::Door, 0.8, 0.9, 2.1, 0.0);
    AddOpening(OpeningKind::Window, 2.5, 1.2, 1.0, 1.0);
    AddOpening(OpeningKind::Window, 4.2, 0.6, 0.6, 0.0);  // a window down to the floor is a notch too
    const Body& b = OnlyBody(p, wall);
    EXPECT_TRUE(IsClosedSolid(b));
    // The two openings that reach the floor span 0.35 to 1.25 and 3.9 to 4.5, which leaves three
    // bottom pieces. The middle window starts at 1.0 and does not touch the bottom.
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, -1}, {0, 0, 0}).size(), 3u);
    EXPECT_NEAR(Volume(b), 0.3 * (15.0 - 0.9 * 2.1 - 1.2 * 1.0 - 0.6 * 0.6), 1e-12);
}

TEST_F(WallWithOpening, OpeningThatNoLongerFitsIsNarrowedAndTheBodyStaysClosed)
{
    AddOpening(OpeningKind::Window, 2.5, 1.0, 1.2, 0.9);
    Wall shorter = *p.Get<Wall>(wall);
    // The window spans 2.0 to 3.0 but the wall now ends at 2.4. The cut stops 0.001 before that
    // end, at 2.399, so a thin strip remains and the removed width is 0.399.
    shorter.end = {2.4, 0};
    const EditResult r = p.Change(wall, shorter);
    ASSERT_TRUE(r.Ok()) << r.message;
    const Body& b = OnlyBody(p, wall);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_NEAR(Volume(b), 0.3 * (2.4 * 3.0 - (2.4 - 0.001 - 2.0) * 1.2), 1e-12);
}

TEST(WallBody, SlantedWallIsASkewedPrism)
{
    Project p;
    Wall w = StraightWall({0, 0}, {4, 0});
    const double lean = 10.0 * kPi / 180.0;
    w.firstSlantAngle = kRightAngle - lean;   // face 1 (left) leans in
    w.secondSlantAngle = kRightAngle + lean;  // face 0 (right) leans out by the same angle
    const Body& b = OnlyBody(p, p.AddWall(w).guid);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 6);
    // Both faces move sideways equally, so each level keeps its width of 0.3 and the volume equals
    // that of an upright wall.
    EXPECT_NEAR(Volume(b), 4.0 * 0.3 * 3.0, 1e-12);
    // About 0.529 at the top, towards -y: the faces at 0.15 and -0.15 end near -0.379 and -0.679.
    const double shift = 3.0 * std::tan(lean);
    std::vector<Vec3> top;
    // The comparison is exact, so it relies on the top vertices carrying z = 3.0 without rounding.
    for (const Vec3& v : b.vertices)
        if (v.z == 3.0)
            top.push_back(v);
    const Box t = BoundsOf(top);
    EXPECT_NEAR(t.lo.y, -0.15 - shift, 1e-12);
    EXPECT_NEAR(t.hi.y, 0.15 - shift, 1e-12);
}

TEST(WallBody, SlantedWallWithWindowStaysClosed)
{
    Project p;
    Wall w = StraightWall({0, 0}, {4, 0});
    w.firstSlantAngle = 1.4;         // face 1 leans in
    // Over 3 m face 1 moves in by about 0.517 and face 0 out by about 0.364, so roughly 0.147 of
    // the 0.3 thickness is left at the top.
    w.secondSlantAngle = kPi - 1.45;  // face 0 leans out a little less: the wall narrows upwards
    const EditResult made = p.AddWall(w);
    ASSERT_TRUE(made.Ok()) << made.message;
    const GS::Guid g = made.guid;
    ASSERT_TRUE(p.AddOpening({g, OpeningKind::Window, 2.0, 1.0, 1.0, 1.0}).Ok());
    const Body& b = OnlyBody(p, g);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 10);
}

TEST(WallBody, CurvedWallIsAFacetedClosedBody)
{
    Project p;
    Wall w = StraightWall({5, 0}, {0, 5});  // a quarter circle about the origin, radius 5
    w.arcAngle = kPi / 2.0;
    const GS::Guid g = p.AddWall(w).guid;
    const Body& b = OnlyBody(p, g);
    EXPECT_TRUE(IsClosedSolid(b));
    const int chords = ArcChordCount(w.arcAngle);
    EXPECT_EQ(chords, 16);
    // Each chord gives one polygon on the inner and one on the outer side; top, bottom and the two
    // ends make the other four.
    EXPECT_EQ(b.PolygonCount(), 2 * chords + 4);
    // The faceted ring sector is a little smaller than the true one.
    const double exact = kPi / 4.0 * (5.15 * 5.15 - 4.85 * 4.85) * 3.0;
    EXPECT_LT(Volume(b), exact);
    // With 16 chords the faceted area is sin(π/32) / (π/32) of the true one, about 0.998, so 0.99
    // leaves room while still catching a coarse division.
    EXPECT_GT(Volume(b), 0.99 * exact);
    for (const Vec3& v : b.vertices) {
        // Facet corners lie on the true faces, at 5 ± 0.15 from the origin; the chords between
        // them cut inside.
        const double r = std::hypot(v.x, v.y);
        EXPECT_TRUE(std::fabs(r - 4.85) < 1e-9 || std::fabs(r - 5.15) < 1e-9) << r;
    }
    // Its outline carries its long edges as arcs in the host's polygon form.
    const auto rel = p.GetWallRelation(g);
    ASSERT_TRUE(rel);
    EXPECT_EQ(rel->outline.contourEnds, (std::vector<Int32>{0, 5}));
    ASSERT_EQ(rel->outline.arcs.size(), 2u);
    EXPECT_EQ(rel->outline.arcs[0].begIndex, 1);
    EXPECT_DOUBLE_EQ(rel->outline.arcs[0].arcAngle, kPi / 2.0);
    EXPECT_EQ(rel->outline.arcs[1].begIndex, 3);
    // The outline runs forward along the left side and back along the right, so the second arc is
    // travelled the other way and its angle is negative.
    EXPECT_DOUBLE_EQ(rel->outline.arcs[1].arcAngle, -kPi / 2.0);
}

}  // namespace
}  // namespace host::test
