// Polygons: closed rings rebuilt from the edge list (reversed entries, holes, and edge lists without
// a contour's edges), the test whether a polygon lies on a plane and faces its way, the plane
// equation, and the transforms that keep contours, edge list and normal in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/GeometryExpect.hpp"
#include "geometry/KV_Polygon3D.hpp"

namespace {

using geometry_test::ContourIs;
using geometry_test::IsPlainPoint;
using geometry_test::Near;
using geometry_test::Pi;
using geometry_test::XYZ;

KV_Vertex3D P(const XYZ& p) { return KV_Vertex3D(p.x, p.y, p.z); }

// Entries running ring[0] -> ring[1] -> ... -> ring[0]. With storedBackwards each edge is stored from
// its second point to its first and the entry is marked reversed, so the run is the same.
void AppendRing(GS::Array<KV_EdgeRef>& edges, const std::vector<XYZ>& ring, bool storedBackwards = false)
{
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const XYZ& from = ring[i];
        // The modulo closes the ring: for the square, i = 3 gives (3 + 1) % 4 = 0, so four points
        // produce four edges and the last one ends at the first point.
        const XYZ& to = ring[(i + 1) % ring.size()];
        if (storedBackwards)
            edges.Push(KV_EdgeRef{KV_Edge3D(P(to), P(from), false), true});
        else
            edges.Push(KV_EdgeRef{KV_Edge3D(P(from), P(to), false), false});
    }
}

// A default-built edge marks the border between two contours in the list. It carries no geometry,
// and the transform checks below expect its points to stay where they are.
void AppendSeparator(GS::Array<KV_EdgeRef>& edges) { edges.Push(KV_EdgeRef{KV_Edge3D(), false}); }

// The open contour of a ring, as the element model keeps it.
KV_Contour OpenContour(const std::vector<XYZ>& ring)
{
    KV_Contour c;
    for (const XYZ& p : ring)
        c.Push(P(p));
    return c;
}

// Both rings lie in the plane y = 0 and list each corner once. Closing adds a repeat, so the
// square comes back with 5 points and the triangular hole with 4.
const std::vector<XYZ> Square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
const std::vector<XYZ> Hole = {{0.2, 0, 0.2}, {0.4, 0, 0.2}, {0.3, 0, 0.6}};

// ---- GetClosedContours ----

TEST(Polygon3DWithOpenings, ClosedContoursOfASquareForwardAndStoredBackwards)
{
    // Both ways of storing must rebuild the same ring. Stored backwards, the first entry runs from
    // (1,0,0) to (0,0,0), so its starting point has to be taken from the edge's second end.
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "stored backwards" : "forward");
        GS::Array<KV_EdgeRef> edges;
        AppendRing(edges, Square, backwards);
        const KV_Polygon3D_with_Openings polygon(edges, {OpenContour(Square)}, KV_Vector3D(0, -1, 0));
        const KV_ContourPolygon rings = polygon.GetClosedContours();
        ASSERT_EQ(rings.GetSize(), 1u);
        EXPECT_TRUE(ContourIs(rings[0], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}));
    }
}

TEST(Polygon3DWithOpenings, ClosedContoursOuterFirstThenTheHole)
{
    GS::Array<KV_EdgeRef> edges;
    AppendRing(edges, Square);
    AppendSeparator(edges);
    // The hole is stored backwards while the square is forward, so the reversed flag has to be
    // honoured per entry and not once for the whole list.
    AppendRing(edges, Hole, true);
    const KV_Polygon3D_with_Openings polygon(edges, {OpenContour(Square), OpenContour(Hole)}, KV_Vector3D(0, -1, 0));
    const KV_ContourPolygon rings = polygon.GetClosedContours();
    ASSERT_EQ(rings.GetSize(), 2u);
    EXPECT_TRUE(ContourIs(rings[0], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}));
    EXPECT_TRUE(ContourIs(rings[1], {{0.2, 0, 0.2}, {0.4, 0, 0.2}, {0.3, 0, 0.6}, {0.2, 0, 0.2}}));
}

TEST(Polygon3DWithOpenings, ContoursWithoutEdgesAreLeftOut)
{
    struct Case {
        std::string name;
        std::vector<char> layout;  // 'S' the square's edges, 'H' the hole's, '|' a separator
        std::vector<UInt32> ringSizes;
    };
    // A ring comes only from a run of real edges. Leading, trailing and doubled separators enclose
    // an empty run, which must give no ring at all rather than an empty one: S, two separators and
    // H yield sizes 5 and 4.
    const std::vector<Case> cases = {
        {"emptyList", {}, {}},
        {"onlySeparator", {'|'}, {}},
        {"separatorFirst", {'|', 'S'}, {5}},
        {"separatorLast", {'S', '|'}, {5}},
        {"separatorsDoubled", {'S', '|', '|', 'H'}, {5, 4}},
    };
    // An emptied table would let the loop pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GS::Array<KV_EdgeRef> edges;
        for (const char part : c.layout) {
            if (part == '|')
                AppendSeparator(edges);
            else
                AppendRing(edges, part == 'S' ? Square : Hole);
        }
        // No contours are passed, so the rings can come only from the edge list.
        const KV_Polygon3D_with_Openings polygon(edges, {}, KV_Vector3D(0, -1, 0));
        const KV_ContourPolygon rings = polygon.GetClosedContours();
        // This has to stop the test on a mismatch, because the loop below indexes ringSizes by the
        // number of rings returned.
        ASSERT_EQ(rings.GetSize(), c.ringSizes.size());
        for (UInt32 i = 0; i < rings.GetSize(); ++i) {
            EXPECT_EQ(rings[i].GetSize(), c.ringSizes[i]);
            // With a tolerance of 0 the closing point must equal the first one exactly, not merely
            // lie close to it.
            EXPECT_TRUE(Near(rings[i].GetLast(), {rings[i][0].x, rings[i][0].y, rings[i][0].z}, 0.0));
        }
    }
}

// ---- Plane equation and IsOnPlane ----

TEST(Polygon3D, PlaneEquationFromNormalAndFirstPointOrAllZero)
{
    const KV_Polygon3D polygon({OpenContour({{5, 2, 7}, {6, 2, 7}})}, KV_Vector3D(0, -1, 0));
    const PlaneEq eq = polygon.GetPlaneEq();
    EXPECT_DOUBLE_EQ(eq.a, 0.0);
    EXPECT_DOUBLE_EQ(eq.b, -1.0);
    EXPECT_DOUBLE_EQ(eq.c, 0.0);
    // d is minus the dot product of normal and first point: -(0*5 + -1*2 + 0*7) = 2, so that a*x +
    // b*y + c*z + d is 0 for points on the plane.
    EXPECT_DOUBLE_EQ(eq.d, 2.0);

    // Two ways of having no first point: no contour at all, and one contour without points. Both
    // must give the all-zero equation although the normal is valid.
    for (const GS::Array<KV_Contour>& contours : {GS::Array<KV_Contour>{}, GS::Array<KV_Contour>{KV_Contour{}}}) {
        SCOPED_TRACE(contours.GetSize());
        const PlaneEq zero = KV_Polygon3D(contours, KV_Vector3D(0, -1, 0)).GetPlaneEq();
        EXPECT_EQ(zero.a, 0.0);
        EXPECT_EQ(zero.b, 0.0);
        EXPECT_EQ(zero.c, 0.0);
        EXPECT_EQ(zero.d, 0.0);
    }
}

TEST(Polygon3D, IsOnPlaneNeedsTheSamePlaneAndTheSameFacing)
{
    struct Case {
        std::string name;
        XYZ polygonNormal;
        XYZ firstPoint;
        XYZ planeNormal;
        bool onPlane;
    };
    // Each false case fails for one reason: the opposite sign of the normal, a first point 1 unit
    // off, or a tilted normal whose first point does lie on the plane. An offset of 0.0005 is
    // still accepted, and normals of length 3 and 0.5 count as the same direction.
    const std::vector<Case> cases = {
        {"samePlaneSameFacing", {0, -1, 0}, {5, 2, 7}, {0, -1, 0}, true},
        {"samePlaneOppositeFacing", {0, 1, 0}, {5, 2, 7}, {0, -1, 0}, false},
        {"parallelPlane", {0, -1, 0}, {0, 3, 0}, {0, -1, 0}, false},
        {"withinTolerance", {0, -1, 0}, {0, 2.0005, 0}, {0, -1, 0}, true},
        {"nonUnitNormals", {0, -3, 0}, {5, 2, 7}, {0, -0.5, 0}, true},
        {"tiltedNormal", {0.1, -1, 0}, {0, 2, 0}, {0, -1, 0}, false},
    };
    ASSERT_FALSE(cases.empty());
    // Supplies the point (0, 2, 0) shared by all cases; the normal of each tested plane comes from
    // the table.
    const KV_Plane3D plane0(KV_Vector3D(0, -1, 0), KV_Vertex3D(0, 2, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KV_Plane3D plane(KV_Vector3D(c.planeNormal.x, c.planeNormal.y, c.planeNormal.z), plane0.point);
        // The second point (9, 9, 9) is well off the plane y = 2, yet some cases expect true: only
        // the first point is measured against the plane.
        const KV_Polygon3D polygon({OpenContour({c.firstPoint, {9, 9, 9}})},
                                   KV_Vector3D(c.polygonNormal.x, c.polygonNormal.y, c.polygonNormal.z));
        EXPECT_EQ(polygon.IsOnPlane(plane), c.onPlane);
        // Neither normal is normalised in place.
        EXPECT_TRUE(IsPlainPoint(polygon.GetNormal(), c.polygonNormal));
        EXPECT_TRUE(IsPlainPoint(plane.GetNormal(), c.planeNormal));
    }
}

TEST(Polygon3D, PolygonWithoutPointsIsOnNoPlane)
{
    const KV_Polygon3D polygon({}, KV_Vector3D(0, -1, 0));
    // The normals agree, so the false result can come only from the missing first point.
    EXPECT_FALSE(polygon.IsOnPlane(KV_Plane3D(KV_Vector3D(0, -1, 0), KV_Vertex3D(0, 0, 0))));
}

// ---- Transforms ----

KV_Polygon3D_with_Openings SquareWithHole(const KV_Vector3D& normal)
{
    // The edge list follows the order of the contours: 4 square edges, 1 separator, 3 hole edges.
    // Keep both in step when changing either, since the tests compare them index by index.
    GS::Array<KV_EdgeRef> edges;
    AppendRing(edges, Square);
    AppendSeparator(edges);
    AppendRing(edges, Hole, true);
    return KV_Polygon3D_with_Openings(edges, {OpenContour(Square), OpenContour(Hole)}, normal);
}

// Every point of the contours and every start point of the edge list, in order, moved as a lone
// point would be.
void ExpectPointsMovedLike(const KV_Polygon3D_with_Openings& moved, const KV_Polygon3D_with_Openings& original,
                           void (*move)(KV_Vertex3D&))
{
    // The loops run over the original's counts and index the moved polygon with them, so both need
    // the same layout. The normal is not looked at here; callers check it themselves.
    for (UInt32 c = 0; c < original.contours.GetSize(); ++c)
        for (UInt32 i = 0; i < original.contours[c].GetSize(); ++i) {
            KV_Vertex3D expected = original.contours[c][i];
            move(expected);
            EXPECT_TRUE(Near(moved.contours[c][i], {expected.x, expected.y, expected.z}));
        }
    for (UInt32 i = 0; i < original.edges.GetSize(); ++i) {
        EXPECT_EQ(moved.edges[i].edge.IsSeparator(), original.edges[i].edge.IsSeparator());
        EXPECT_EQ(moved.edges[i].reversed, original.edges[i].reversed);
        // Both ends of each entry are checked, so a transform that moved only one of them would be
        // noticed.
        for (const bool second : {false, true}) {
            KV_Vertex3D expected = original.edges[i].edge.GetVertex(second);
            // A separator's points must stay unmoved. Shifting them with the rest could turn the
            // marker into something that looks like a real edge.
            if (!original.edges[i].edge.IsSeparator())
                move(expected);
            EXPECT_TRUE(Near(moved.edges[i].edge.GetVertex(second), {expected.x, expected.y, expected.z}));
        }
    }
}

TEST(Polygon3DWithOpenings, TranslateMovesContoursAndEdgesButNotTheNormal)
{
    const KV_Polygon3D_with_Openings original = SquareWithHole(KV_Vector3D(0, -1, 0));
    KV_Polygon3D_with_Openings polygon = original;
    polygon.Translate(1, 2, 3);
    ExpectPointsMovedLike(polygon, original, [](KV_Vertex3D& p) { p.Translate(1, 2, 3); });
    // Exact comparison: Translate must not touch the normal at all, whereas the matrix path below
    // may round and is checked within the tolerance.
    EXPECT_TRUE(IsPlainPoint(polygon.GetNormal(), {0, -1, 0}));

    // The matrix's translation part must not reach the normal, or (0,-1,0) would become (4,-1,0).
    polygon.Transform(TranslationMatrix(4, 0, 0));
    EXPECT_TRUE(Near(polygon.GetNormal(), {0, -1, 0}));
}

TEST(Polygon3DWithOpenings, RotateZTurnsPointsEdgesAndNormalAlike)
{
    // The normal is kept as passed and need not be perpendicular to the points; (1,0,0) makes the
    // quarter turn easy to read, as it ends at (0,1,0).
    const KV_Polygon3D_with_Openings original = SquareWithHole(KV_Vector3D(1, 0, 0));
    KV_Polygon3D_with_Openings polygon = original;
    polygon.RotateZ(Pi / 2);
    ExpectPointsMovedLike(polygon, original, [](KV_Vertex3D& p) { p.RotateZ(Pi / 2); });
    EXPECT_TRUE(Near(polygon.GetNormal(), {0, 1, 0}));

    // Rebuilding the rings after the turn shows that the edge list is still usable: the corner
    // (1,0,1) arrives at (0,1,1), and the separator still splits off the hole.
    const KV_ContourPolygon rings = polygon.GetClosedContours();
    ASSERT_EQ(rings.GetSize(), 2u);
    EXPECT_TRUE(ContourIs(rings[0], {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}}));
}

TEST(Polygon3DWithOpenings, FlattenSetsTheNormalUpEvenWithoutContours)
{
    const KV_Polygon3D_with_Openings original = SquareWithHole(KV_Vector3D(0, -1, 0));
    KV_Polygon3D_with_Openings polygon = original;
    polygon.FlattenOntoPlane({1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    ExpectPointsMovedLike(polygon, original,
                          [](KV_Vertex3D& p) { p.FlattenOntoPlane({1, 0, 0}, {0, 0, 1}, {0, 0, 0}); });
    // The normal is set outright and not computed by rotation, so it must match (0,0,1) exactly
    // whatever it was before.
    EXPECT_TRUE(IsPlainPoint(polygon.GetNormal(), {0, 0, 1}));

    // With no points to move, the normal must still be replaced, so that step cannot depend on
    // there being a contour.
    KV_Polygon3D empty({}, KV_Vector3D(1, 0, 0));
    empty.FlattenOntoPlane({1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    EXPECT_TRUE(IsPlainPoint(empty.GetNormal(), {0, 0, 1}));
}

TEST(Polygon3DWithOpenings, CopiesAreDeep)
{
    const KV_Polygon3D_with_Openings original = SquareWithHole(KV_Vector3D(0, -1, 0));
    KV_Polygon3D_with_Openings copy(original);
    // Moving the copy by 10 would show up in the original as x = 11 if the two shared contour or
    // edge storage.
    copy.Translate(10, 0, 0);
    EXPECT_TRUE(IsPlainPoint(original.contours[0][1], {1, 0, 0}));
    // The first entry is stored forward, so its end is the square's second corner, the same point
    // as contours[0][1].
    EXPECT_TRUE(IsPlainPoint(original.edges[0].edge.end, {1, 0, 0}));
    EXPECT_TRUE(Near(copy.contours[0][1], {11, 0, 0}));
}

}  // namespace
