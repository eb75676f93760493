// Edges, edge-list entries and planes: separators that no operation moves, edges that move both of
// their points, the start point of a reversed entry, and planes that keep their own copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry/GeometryExpect.hpp"
#include "geometry/KV_Edge3D.hpp"
#include "geometry/KV_Plane3D.hpp"

namespace {

using geometry_test::IsPlainPoint;
using geometry_test::Near;
using geometry_test::Pi;

// The move takes the common interface, so one entry can be applied to an edge and to lone points
// alike, which is how the expected positions are found.
struct NamedMove {
    std::string name;
    std::function<void(KV_I3DTransformable&)> move;
};

// The list is built on the first call and then shared by the tests through a const reference.
const std::vector<NamedMove>& EveryMove()
{
    static const std::vector<NamedMove> moves = {
        {"Transform", [](KV_I3DTransformable& t) { t.Transform(TranslationMatrix(1, 2, 3)); }},
        {"Translate", [](KV_I3DTransformable& t) { t.Translate(1, 2, 3); }},
        {"RotateX", [](KV_I3DTransformable& t) { t.RotateX(0.7); }},
        {"RotateY", [](KV_I3DTransformable& t) { t.RotateY(0.7); }},
        {"RotateZ", [](KV_I3DTransformable& t) { t.RotateZ(0.7); }},
        {"FlattenOntoPlane", [](KV_I3DTransformable& t) { t.FlattenOntoPlane({0, 1, 0}, {0, 0, 1}, {5, 5, 5}); }},
    };
    return moves;
}

TEST(Edge3D, DefaultIsASeparatorThatNoOperationMoves)
{
    ASSERT_FALSE(EveryMove().empty());
    for (const NamedMove& m : EveryMove()) {
        SCOPED_TRACE(m.name);
        // Created inside the loop so that each move meets a new default edge. Its points start at
        // the origin, which Translate would carry to (1, 2, 3) if the separator were treated like
        // an ordinary edge.
        KV_Edge3D separator;
        EXPECT_TRUE(separator.IsSeparator());
        m.move(separator);
        EXPECT_TRUE(IsPlainPoint(separator.begin, {0, 0, 0}));
        EXPECT_TRUE(IsPlainPoint(separator.end, {0, 0, 0}));
    }
}

TEST(Edge3D, EveryOperationMovesBothPointsAsPointsAreMoved)
{
    ASSERT_FALSE(EveryMove().empty());
    for (const NamedMove& m : EveryMove()) {
        SCOPED_TRACE(m.name);
        KV_Edge3D edge(KV_Vertex3D(1, 2, 3), KV_Vertex3D(-4, 0.5, 6), false);
        // Same coordinates as the edge's two points, moved separately, so the edge is measured
        // against how points move and not against fixed numbers.
        KV_Vertex3D begin(1, 2, 3);
        KV_Vertex3D end(-4, 0.5, 6);
        m.move(edge);
        m.move(begin);
        m.move(end);
        EXPECT_TRUE(Near(edge.begin, {begin.x, begin.y, begin.z}));
        EXPECT_TRUE(Near(edge.end, {end.x, end.y, end.z}));
    }
}

TEST(Edge3D, TranslateThenRotateZ)
{
    KV_Edge3D edge(KV_Vertex3D(0, 0, 0), KV_Vertex3D(2, 0, 0), false);
    edge.Translate(1, 0, 0);
    EXPECT_TRUE(Near(edge.begin, {1, 0, 0}));
    EXPECT_TRUE(Near(edge.end, {3, 0, 0}));
    // The order matters: shifting first gives x = 1 and x = 3, which the quarter turn carries to y
    // = 1 and y = 3. Turning first would end at (1, 0, 0) and (1, 2, 0).
    edge.RotateZ(Pi / 2);
    EXPECT_TRUE(Near(edge.begin, {0, 1, 0}));
    EXPECT_TRUE(Near(edge.end, {0, 3, 0}));
}

TEST(Edge3D, GetVertexAndTheStartPointOfAReversedEntry)
{
    KV_Edge3D edge(KV_Vertex3D(1, 0, 0), KV_Vertex3D(2, 0, 0), false);
    // Comparing addresses shows that GetVertex hands out the edge's own point and not a copy.
    EXPECT_EQ(&edge.GetVertex(false), &edge.begin);
    EXPECT_EQ(&edge.GetVertex(true), &edge.end);

    const KV_EdgeRef entry{edge, true};
    // The entry keeps the edge as stored and only flags the direction. Passing that flag to
    // GetVertex yields the start point, here the stored end.
    EXPECT_TRUE(IsPlainPoint(entry.edge.GetVertex(entry.reversed), {2, 0, 0}));
}

TEST(Edge3D, CopiesArePlainPointsAndKeepTheSeparatorFlag)
{
    KV_Matrix4x4 weighted;
    // Gives transformed points a weight of 3 while x, y and z keep their values, so a copy can be
    // told from its source.
    weighted[15] = 3;
    KV_Edge3D edge(KV_Vertex3D(1, 2, 3), KV_Vertex3D(4, 5, 6), false);
    edge.Transform(weighted);
    // Precondition for the rest: without a weight on the source, a plain copy would prove nothing.
    ASSERT_EQ(edge.begin.homogeneous[3], 3.0);

    const KV_Edge3D copy(edge);
    // The copy has the coordinates (1, 2, 3) as they stand; they are not divided by the weight.
    EXPECT_TRUE(IsPlainPoint(copy.begin, {1, 2, 3}));
    EXPECT_TRUE(IsPlainPoint(copy.end, {4, 5, 6}));
    EXPECT_FALSE(copy.IsSeparator());

    KV_Edge3D assigned;
    assigned = edge;
    EXPECT_TRUE(IsPlainPoint(assigned.begin, {1, 2, 3}));
    EXPECT_FALSE(assigned.IsSeparator());
    // The flag has to follow the source in both directions: cleared by the assignment above, set
    // again here, with the points going back to the origin.
    assigned = KV_Edge3D();
    EXPECT_TRUE(assigned.IsSeparator());
    EXPECT_TRUE(IsPlainPoint(assigned.end, {0, 0, 0}));
}

TEST(Plane3D, KeepsItsOwnCopiesOfNormalAndPoint)
{
    KV_Vector3D normal(0, -1, 0);
    KV_Vertex3D point(0, 2, 0);
    KV_Plane3D plane(normal, point);
    // Both sources change after construction; a plane that referred to them would report the new
    // values.
    normal = KV_Vector3D(1, 1, 1);
    point.Translate(5, 5, 5);
    EXPECT_TRUE(IsPlainPoint(plane.GetNormal(), {0, -1, 0}));
    EXPECT_TRUE(IsPlainPoint(plane.GetPoint(), {0, 2, 0}));
}

}  // namespace
