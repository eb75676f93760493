// Bodies: the polygons and closed contours on a plane (facing counts), transforms that visit every
// list so that all copies of a point stay in step, normals that only turn, and a transformation that
// is stored and never touched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry/GeometryExpect.hpp"
#include "geometry/KV_Body3D.hpp"

namespace {

using geometry_test::ContourIs;
using geometry_test::IsPlainPoint;
using geometry_test::Near;
using geometry_test::Pi;
using geometry_test::XYZ;

// Differs from the identity, so a move that altered or reset the stored array would show in the
// exact comparisons below.
const double Transformation[12] = {0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7};

// A unit square in the plane y = y0 whose normal is ny·(0, 1, 0), built as the element model builds
// polygons: edges from a shared vertex list, contours of the edges' start points.
struct SquareBody {
    // The four lists grow together: square n owns vertices and edges 4n to 4n + 3, and polygon n
    // and normal n. Tests rely on these positions when they index into a built body.
    GS::Array<KV_Vertex3D> vertices;
    GS::Array<KV_Edge3D> edges;
    GS::Array<KV_Polygon3D_with_Openings> polygons;
    GS::Array<KV_Vector3D> normals;

    // The value ny goes into the normal as given, without normalising, so callers pass 1 or -1 to
    // get a unit normal.
    void AddSquare(double y0, double ny)
    {
        // Must be read before the corners are pushed. For the second square it is 4, which makes
        // the new edges run 4-5, 5-6, 6-7 and 7-4; read afterwards it would point past the list.
        const UInt32 base = vertices.GetSize();
        const XYZ corners[4] = {{0, y0, 0}, {1, y0, 0}, {1, y0, 1}, {0, y0, 1}};
        for (const XYZ& c : corners)
            vertices.Push(KV_Vertex3D(c.x, c.y, c.z));
        GS::Array<KV_EdgeRef> refs;
        KV_Contour contour;
        for (UInt32 i = 0; i < 4; ++i) {
            // The modulo closes the ring: for i = 3 the edge runs from base + 3 back to base + 0.
            edges.Push(KV_Edge3D(vertices[base + i], vertices[base + (i + 1) % 4], false));
            refs.Push(KV_EdgeRef{edges.GetLast(), false});
            // Only start points are stored, so the contour holds four points and does not repeat
            // the first one. The repeated closing point appears in what GetContoursOnPlane
            // returns.
            contour.Push(vertices[base + i]);
        }
        // The normal has to be in the list before the polygon is built, because the next line
        // takes it with GetLast.
        normals.Push(KV_Vector3D(0, ny, 0));
        polygons.Push(KV_Polygon3D_with_Openings(refs, {contour}, normals.GetLast()));
    }

    KV_Body3D Build() const { return KV_Body3D(vertices, edges, polygons, normals, Transformation); }
};

// The first two squares have the same corners and differ only in their normals, and the third
// differs from the second only in its plane. Vertices 0 to 3, 4 to 7 and 8 to 11 belong to them in
// this order.
KV_Body3D TwoFacingSquares()
{
    SquareBody b;
    b.AddSquare(0, -1);  // faces -y
    b.AddSquare(0, 1);   // same plane, faces +y
    b.AddSquare(1, 1);   // parallel plane y = 1, faces +y
    return b.Build();
}

TEST(Body3D, BodyWithoutPolygonsHasNothingOnAnyPlane)
{
    const KV_Body3D body({}, {}, {}, {}, Transformation);
    const KV_Plane3D plane(KV_Vector3D(0, -1, 0), KV_Vertex3D(0, 0, 0));
    EXPECT_TRUE(body.GetContoursOnPlane(plane).IsEmpty());
    EXPECT_TRUE(body.GetPolygonsOnPlane(plane).IsEmpty());
}

// Two of the three squares lie in y = 0, so position alone would find two polygons there.
// Expecting exactly one per case shows that the direction of the normal decides as well.
TEST(Body3D, OnlyThePolygonFacingThePlaneNormalIsOnIt)
{
    const KV_Body3D body = TwoFacingSquares();
    struct Case {
        std::string name;
        XYZ normal;
        double y;
        double expectedNormalY;
    };
    const std::vector<Case> cases = {
        {"facingMinusY", {0, -1, 0}, 0, -1},
        {"facingPlusY", {0, 1, 0}, 0, 1},
        {"parallelPlane", {0, 1, 0}, 1, 1},
    };
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plane's point (3, y, -2) lies in the plane but outside the unit square, so a match
        // cannot depend on the point touching the polygon.
        const KV_Plane3D plane(KV_Vector3D(c.normal.x, c.normal.y, c.normal.z), KV_Vertex3D(3, c.y, -2));
        const GS::Array<KV_Polygon3D_with_Openings> polygons = body.GetPolygonsOnPlane(plane);
        // ASSERT, because the next lines read entry 0.
        ASSERT_EQ(polygons.GetSize(), 1u);
        EXPECT_TRUE(IsPlainPoint(polygons[0].GetNormal(), {0, c.expectedNormalY, 0}));
        EXPECT_TRUE(Near(polygons[0].contours[0][0], {0, c.y, 0}));

        const GS::Array<KV_ContourPolygon> contours = body.GetContoursOnPlane(plane);
        ASSERT_EQ(contours.GetSize(), 1u);
        ASSERT_EQ(contours[0].GetSize(), 1u);
        // Five points for four corners: the returned contour is closed by repeating its start.
        EXPECT_TRUE(ContourIs(contours[0][0], {{0, c.y, 0}, {1, c.y, 0}, {1, c.y, 1}, {0, c.y, 1}, {0, c.y, 0}}));
    }
}

struct NamedMove {
    std::string name;
    std::function<void(KV_I3DTransformable&)> move;
    // Applies to the body's normal list alone. The normals held by the polygons are compared with
    // a moved lone direction for every entry, whatever this flag says.
    bool normalsMove;  // the body's normal list is turned by the move
};

// After the move every copy of a point (vertex list, edges, polygon contours and edge lists) sits where
// the same move puts a lone point, and the normals where it puts a lone direction (or untouched).
TEST(Body3D, EveryMoveVisitsEveryListAndLeavesTheTransformation)
{
    // Transform is listed with a translation and with a rotation because one matrix path serves
    // both. Translate is the one entry that must leave the body's normal list as it was.
    // FlattenOntoPlane has its own test, since it sets normals to a fixed direction.
    const std::vector<NamedMove> moves = {
        {"Transform", [](KV_I3DTransformable& t) { t.Transform(TranslationMatrix(1, 2, 3)); }, true},
        {"TransformRotation", [](KV_I3DTransformable& t) { t.Transform(RotationXMatrix(0.4)); }, true},
        {"Translate", [](KV_I3DTransformable& t) { t.Translate(1, 2, 3); }, false},
        {"RotateX", [](KV_I3DTransformable& t) { t.RotateX(0.3); }, true},
        {"RotateY", [](KV_I3DTransformable& t) { t.RotateY(0.3); }, true},
        {"RotateZ", [](KV_I3DTransformable& t) { t.RotateZ(0.3); }, true},
    };
    ASSERT_FALSE(moves.empty());
    const KV_Body3D original = TwoFacingSquares();
    for (const NamedMove& m : moves) {
        SCOPED_TRACE(m.name);
        // Each move starts from a fresh copy, so the moves do not add up and every result can be
        // compared with the original.
        KV_Body3D body = original;
        m.move(body);
        // The expected position comes from applying the same move to a lone point, so no
        // coordinates are worked out by hand and a new entry in the table needs no extra numbers.
        auto expectMoved = [&](const KV_Vertex3D& moved, const KV_Vertex3D& before) {
            KV_Vertex3D expected = before;
            m.move(expected);
            EXPECT_TRUE(Near(moved, {expected.x, expected.y, expected.z}));
        };
        for (UInt32 i = 0; i < original.vertices.GetSize(); ++i)
            expectMoved(body.vertices[i], original.vertices[i]);
        for (UInt32 i = 0; i < original.edges.GetSize(); ++i) {
            expectMoved(body.edges[i].begin, original.edges[i].begin);
            expectMoved(body.edges[i].end, original.edges[i].end);
        }
        for (UInt32 p = 0; p < original.polygons.GetSize(); ++p) {
            // One contour point and one edge end are sampled per polygon. For the first square
            // these are the third corner, (1, 0, 1), and the end of the closing edge, (0, 0, 0).
            expectMoved(body.polygons[p].contours[0][2], original.polygons[p].contours[0][2]);
            expectMoved(body.polygons[p].edges[3].edge.end, original.polygons[p].edges[3].edge.end);
            KV_Vector3D normal = original.polygons[p].GetNormal();
            m.move(normal);
            EXPECT_TRUE(Near(body.polygons[p].GetNormal(), {normal.x, normal.y, normal.z}));
        }
        for (UInt32 i = 0; i < original.normals.GetSize(); ++i) {
            KV_Vector3D normal = original.normals[i];
            // Without the flag the expected normal stays the original one, which is how an
            // untouched list is checked.
            if (m.normalsMove)
                m.move(normal);
            EXPECT_TRUE(Near(body.normals[i], {normal.x, normal.y, normal.z}));
        }
        // Compared exactly, not within a tolerance: the array is to be carried along, never
        // recalculated.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(body.transformation[k], Transformation[k]) << k;
    }
}

TEST(Body3D, TranslationsLeaveNormalsAndRotateZTurnsThem)
{
    SquareBody b;
    b.AddSquare(0, 1);
    // Replaces the list entry before Build, so the body starts with a normal along x, whose
    // quarter turn about z is simply (0, 1, 0).
    b.normals[0] = KV_Vector3D(1, 0, 0);
    KV_Body3D body = b.Build();

    body.Translate(4, 5, 6);
    EXPECT_TRUE(IsPlainPoint(body.normals[0], {1, 0, 0}));
    EXPECT_TRUE(Near(body.vertices[0], {4, 5, 6}));
    // The same kind of shift through the matrix path: the vertex goes from (4, 5, 6) to (5, 6, 7),
    // while the normal, being a direction, must not pick up the offset.
    body.Transform(TranslationMatrix(1, 1, 1));
    EXPECT_TRUE(Near(body.normals[0], {1, 0, 0}));
    EXPECT_TRUE(Near(body.vertices[0], {5, 6, 7}));

    // A quarter turn maps (x, y) to (-y, x), so (1, 0, 0) becomes (0, 1, 0).
    body.RotateZ(Pi / 2);
    EXPECT_TRUE(Near(body.normals[0], {0, 1, 0}));
}

TEST(Body3D, FlattenSetsEveryNormalUp)
{
    KV_Body3D body = TwoFacingSquares();
    // The original normals point along -y and +y, so finding (0, 0, 1) everywhere shows that they
    // are set and not turned along with the points.
    body.FlattenOntoPlane({1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    ASSERT_EQ(body.normals.GetSize(), 3u);
    for (const KV_Vector3D& n : body.normals)
        EXPECT_TRUE(IsPlainPoint(n, {0, 0, 1}));
    for (const KV_Polygon3D_with_Openings& p : body.GetPolygons())
        EXPECT_TRUE(IsPlainPoint(p.GetNormal(), {0, 0, 1}));
    // Index 6 is the third corner of the second square, whose vertices start at 4.
    EXPECT_TRUE(Near(body.vertices[6], {1, 1, 0}));  // (1, 0, 1): 1 along a, 1 from the a line
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(body.transformation[k], Transformation[k]) << k;
}

TEST(Body3D, CopiesAreIndependent)
{
    const KV_Body3D original = TwoFacingSquares();
    KV_Body3D copy(original);
    copy.Translate(1, 0, 0);
    KV_Body3D assigned({}, {}, {}, {}, Transformation);
    assigned = copy;
    // The second shift comes after the assignment. Vertex 1 starts at x = 1, so the three bodies
    // must end at 1, 2 and 3; storage shared between any two of them would make their values
    // equal.
    copy.Translate(1, 0, 0);
    EXPECT_TRUE(Near(original.vertices[1], {1, 0, 0}));
    EXPECT_TRUE(Near(assigned.vertices[1], {2, 0, 0}));
    EXPECT_TRUE(Near(copy.vertices[1], {3, 0, 0}));
    EXPECT_EQ(assigned.GetPolygons().GetSize(), 3u);
}

}  // namespace
