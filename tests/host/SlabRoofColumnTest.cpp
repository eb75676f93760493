// Slabs in the host's polygon form (coordinates from 1, contour ends, arcs) and their bodies;
// roof and column bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/BodyChecker.hpp"
#include "model/BodyMaker.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

// Builds slabs, a roof and a column through a Project and compares the resulting polygons and
// solids with figures worked out by hand. The polygon tests work on a HostPolygon directly: they
// check its arrays, facet it and pass it to the validator. The body tests fill in an element, add
// it, fetch its model by the returned guid and measure the first body. Expected heights add up
// story level, element offsets and thickness, so the stories are set before the element that needs
// them is added.
constexpr double kPi = 3.14159265358979323846;

// A 6 × 4 rectangle whose right edge bulges outwards as a quarter-circle arc, with a square hole.
HostPolygon SlabPolygon()
{
    // The arc entry names its edge counting from 0: edge 1 runs from (6, 0) to (6, 4). In host
    // form the same arc begins at coordinate 2.
    ContourInput outer{{{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {{1, kPi / 2.0}}};
    ContourInput hole{{{2, 1}, {3, 1}, {3, 2}, {2, 2}}, {}};
    return MakeHostPolygon({outer, hole});
}

TEST(SlabPolygon, HostFormCountsFromOneWithContourEndsAndArcs)
{
    // Two contours of four points, each closed by a repeated point, give 10 coordinates. Contour k
    // takes the coordinates from contourEnds[k - 1] + 1 to contourEnds[k], so the leading 0 lets
    // the first contour follow the same rule: 1 to 5, then 6 to 10.
    const HostPolygon poly = SlabPolygon();
    EXPECT_EQ(poly.CoordCount(), 10);
    EXPECT_EQ(poly.ContourCount(), 2);
    EXPECT_EQ(poly.contourEnds, (std::vector<Int32>{0, 5, 10}));
    EXPECT_EQ(poly.coords[1].x, 0.0);
    EXPECT_EQ(poly.coords[2].x, 6.0);
    EXPECT_EQ(poly.coords[5], poly.coords[1]);  // each contour repeats its first coordinate
    EXPECT_EQ(poly.coords[6], (Vec2{2, 1}));
    EXPECT_EQ(poly.coords[10], poly.coords[6]);
    ASSERT_EQ(poly.arcs.size(), 1u);
    EXPECT_EQ(poly.arcs[0].begIndex, 2);
    EXPECT_EQ(poly.arcs[0].endIndex, 3);
    EXPECT_DOUBLE_EQ(poly.arcs[0].arcAngle, kPi / 2.0);
    EXPECT_EQ(ValidateHostPolygon(poly), "");

    // The arc, counter-clockwise from (6, 0) to (6, 4), bulges out to +x in 16 chords.
    const auto rings = FacetHostPolygon(poly);
    ASSERT_EQ(rings.size(), 2u);
    // Sixteen chords add 15 points between the arc's two ends, and the ring drops the repeated
    // closing point.
    EXPECT_EQ(rings[0].size(), 4u + 15u);
    // The chord is 4 long and the arc a quarter circle, so the radius is 2 / sin(45°) = sqrt(8)
    // and the centre lies 2 inside the chord, at (4, 2).
    const Vec2 centre = ArcCentre({6, 0}, {6, 4}, kPi / 2.0);
    EXPECT_NEAR(centre.x, 4.0, 1e-12);
    EXPECT_NEAR(centre.y, 2.0, 1e-12);
    // Ring points 2 to 16 are the arc's inner points; 0 and 1 come before it, 17 and 18 are the
    // corners at y = 4.
    for (std::size_t i = 2; i < 17; ++i) {
        EXPECT_GT(rings[0][i].x, 6.0);
        EXPECT_NEAR(Distance(rings[0][i], centre), std::sqrt(8.0), 1e-12);
    }
}

TEST(SlabPolygon, MalformedPolygonsAreRefused)
{
    struct Case {
        const char* name;
        HostPolygon poly;
    };
    // The three altered polygons each start from the valid slab and change one thing, so a refusal
    // can be traced to that change alone.
    HostPolygon open = SlabPolygon();
    open.coords[5] = {0.5, 0};
    HostPolygon arcOnClosing = SlabPolygon();
    // Coordinate 5 closes the outer contour and 6 opens the hole, so an arc from 5 to 6 would lie
    // on no edge of either.
    arcOnClosing.arcs = {{5, 6, 0.5}};
    HostPolygon fullCircle = SlabPolygon();
    fullCircle.arcs[0].arcAngle = 2.0 * kPi;
    const Case cases[] = {
        {"NoContour", HostPolygon{}},
        {"TwoPoints", MakeHostPolygon({{{{0, 0}, {1, 0}}, {}}})},
        {"NotClosed", open},
        {"NoArea", MakeHostPolygon({{{{0, 0}, {1, 0}, {2, 0}}, {}}})},
        {"HoleOutside", MakeHostPolygon({{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}}, {{{5, 5}, {6, 5}, {6, 6}}, {}}})},
        {"ArcOnClosingCoordinate", arcOnClosing},
        {"ArcOfFullCircle", fullCircle},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(ValidateHostPolygon(c.poly), "");
        // AddSlab has to refuse what the validator refuses, so a malformed polygon is reported as
        // an invalid argument.
        Project p;
        Slab s;
        s.polygon = c.poly;
        EXPECT_EQ(p.AddSlab(s).status, Status::InvalidArgument);
    }
}

TEST(SlabBody, SlabWithHoleAndArcIsClosedAtItsLevels)
{
    Project p;
    ASSERT_TRUE(p.SetStories(0, {0.0, 3.0}).Ok());
    Slab s;
    s.polygon = SlabPolygon();
    // Story 1 lies at 3.0, so the top is at 3.0 + 0.1 + 0.2 = 3.3 and the underside 0.25 lower, at
    // 3.05.
    s.story = 1;
    s.level = 0.1;
    s.topOffset = 0.2;
    s.thickness = 0.25;
    const GS::Guid g = p.AddSlab(s).guid;
    const auto model = p.GetModel(g);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->bodies.size(), 1u);
    const Body& b = model->bodies[0];
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 2 + 19 + 4);  // top, bottom, a side per faceted edge
    const auto top = PolygonsOnPlane(b, {0, 0, 1}, {0, 0, 3.3});
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(ContourPoints(b, *top[0]).size(), 2u);  // outer contour and the hole
    EXPECT_EQ(PolygonsOnPlane(b, {0, 0, -1}, {0, 0, 3.05}).size(), 1u);
    // Faceted circular segment: 16 triangles of the sector less the triangle over the chord.
    const double segment = 16 * 0.5 * 8.0 * std::sin(kPi / 32.0) - 0.5 * 4.0 * 2.0;
    // The segment comes to about 2.273, a little under the true arc's 2.283, so the area must be
    // taken from the chords to meet the 1e-9 tolerance.
    EXPECT_NEAR(Volume(b), 0.25 * (24.0 + segment - 1.0), 1e-9);
}

TEST(SlabBody, ClockwiseInputGivesTheSameOutwardBody)
{
    Project p;
    Slab s;
    // The outer contour runs clockwise and the hole counter-clockwise, the reverse of SlabPolygon.
    // The area is 9 - 1 = 8 and the slab keeps its default thickness.
    s.polygon = MakeHostPolygon({{{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, {}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {}}});
    const Body& b = p.GetModel(p.AddSlab(s).guid)->bodies.at(0);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_NEAR(Volume(b), 0.2 * 8.0, 1e-12);
}

TEST(RoofBody, PitchedPlateRisesFromItsPivotLine)
{
    Project p;
    Roof r;
    r.outline = {{0, 0}, {8, 0}, {8, 5}, {0, 5}};
    r.pivotBegin = {0, 0};
    r.pivotEnd = {8, 0};
    // The pitch is in radians. The pivot line is the edge y = 0, so the underside stays at 3.0
    // there and reaches 3.0 + 5 tan(0.5), about 5.73, at y = 5.
    r.pitch = 0.5;
    r.thickness = 0.2;
    r.level = 3.0;
    const Body& b = p.GetModel(p.AddRoof(r).guid)->bodies.at(0);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 6);
    // Thickness is measured square to the slope, so the upright distance between the two faces is
    // 0.2 / cos(0.5), about 0.228, over the plan area of 40.
    EXPECT_NEAR(Volume(b), 8.0 * 5.0 * 0.2 / std::cos(0.5), 1e-9);
    for (const Vec3& v : b.vertices) {
        const double under = 3.0 + v.y * std::tan(0.5);
        EXPECT_TRUE(std::fabs(v.z - under) < 1e-12 || std::fabs(v.z - under - 0.2 / std::cos(0.5)) < 1e-12);
    }
}

TEST(ColumnBody, TurnedBoxOnItsStory)
{
    Project p;
    // The first argument is the index of the lowest story, so -1 lies at -2.5 and 0 at 0.0. A
    // column 2.5 high thus ends exactly at 0.0.
    ASSERT_TRUE(p.SetStories(-1, {-2.5, 0.0}).Ok());
    Column c;
    c.position = {2, 3};
    c.width = 0.4;
    c.depth = 0.6;
    c.angle = 0.3;
    c.height = 2.5;
    c.story = -1;
    const Body& b = p.GetModel(p.AddColumn(c).guid)->bodies.at(0);
    EXPECT_TRUE(IsClosedSolid(b));
    EXPECT_EQ(b.PolygonCount(), 6);
    EXPECT_NEAR(Volume(b), 0.4 * 0.6 * 2.5, 1e-12);
    const Box box = BoundsOf(b.vertices);
    EXPECT_DOUBLE_EQ(box.lo.z, -2.5);
    EXPECT_DOUBLE_EQ(box.hi.z, 0.0);
}

}  // namespace
}  // namespace host::test
