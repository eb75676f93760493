// Points, directions and the matrix builders: the row-vector convention, directions unaffected by
// translation, the homogeneous part that survives transforms but not copies, unit and direction tests
// within the geometry tolerance, and flattening onto a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/GeometryExpect.hpp"
#include "geometry/KV_Matrix4x4.hpp"
#include "geometry/KV_Vertex3D.hpp"

namespace {

using geometry_test::IsPlainPoint;
using geometry_test::Near;
using geometry_test::Pi;
using geometry_test::XYZ;

// ---- Matrix builders ----

struct BuilderCase {
    std::string name;
    KV_Matrix4x4 matrix;
    // Each pair is a flat element index, row * 4 + column, and its value.
    std::vector<std::pair<int, double>> changed;  // elements that differ from the identity
};

TEST(Matrix4x4, BuildersChangeOnlyTheirElementsOfTheIdentity)
{
    // An angle whose sine and cosine clearly differ, about 0.296 and 0.955, so that swapped
    // elements or a lost sign cannot pass unnoticed.
    const double a = 0.3;
    // The translation sits in elements 12 to 14, the last row, as row vectors need it. Each
    // rotation holds one positive and one negative sine. For Y the negative one comes first, at
    // element 2, which is what turns z towards x for a positive angle.
    const std::vector<BuilderCase> cases = {
        {"identity", KV_Matrix4x4(), {}},
        {"translation", TranslationMatrix(1.5, -2, 3), {{12, 1.5}, {13, -2}, {14, 3}}},
        {"rotationX", RotationXMatrix(a), {{5, std::cos(a)}, {6, std::sin(a)}, {9, -std::sin(a)}, {10, std::cos(a)}}},
        {"rotationY", RotationYMatrix(a), {{0, std::cos(a)}, {2, -std::sin(a)}, {8, std::sin(a)}, {10, std::cos(a)}}},
        {"rotationZ", RotationZMatrix(a), {{0, std::cos(a)}, {1, std::sin(a)}, {4, -std::sin(a)}, {5, std::cos(a)}}},
    };
    ASSERT_FALSE(cases.empty());
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (const auto& [index, value] : c.changed)
            expected[index] = value;
        // Compared exactly, without a tolerance: the builders must store the plain sine and cosine
        // and leave the other elements at exactly 0 or 1.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(c.matrix[i], expected[i]) << "m" << i;
    }
}

TEST(Matrix4x4, RowVectorConventionTurnsXTowardsYForPositiveZAngles)
{
    KV_Vertex3D p(1, 0, 0);
    p.Transform(RotationZMatrix(0.5));
    // A row vector times the matrix picks up row 0 for (1, 0, 0), so y becomes element 1, +sin.
    // Reading the matrix for column vectors would give -sin and turn the point the other way.
    EXPECT_TRUE(Near(p, {std::cos(0.5), std::sin(0.5), 0}));
}

// ---- Transform operations of points and directions, called through the interface ----

struct MoveCase {
    std::string name;
    bool direction;  // a KV_Vector3D instead of a KV_Vertex3D
    XYZ start;
    // Takes the interface, so one operation can be run on a point and on a direction, and what
    // differs comes from the overrides alone.
    std::function<void(KV_I3DTransformable&)> move;
    XYZ expected;
};

std::string MoveCaseName(const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; }

class PointAndDirectionMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PointAndDirectionMoves, GiveTheExpectedCoordinatesAndAPlainHomogeneousPart)
{
    const MoveCase& c = GetParam();
    KV_Vertex3D point(c.start.x, c.start.y, c.start.z);
    KV_Vector3D direction(c.start.x, c.start.y, c.start.z);
    // Both alternatives are lvalues, so this binds to the object itself and makes no copy. The
    // direction therefore keeps its own overrides when the move calls it through the base.
    KV_Vertex3D& moved = c.direction ? direction : point;
    c.move(moved);
    EXPECT_TRUE(Near(moved, c.expected));
    // The coordinates are held twice, as x, y, z and in the homogeneous array. A move that updates
    // only one of them would pass the check above and fail here.
    EXPECT_TRUE(Near(KV_Vertex3D(moved.homogeneous[0], moved.homogeneous[1], moved.homogeneous[2]), c.expected));
    EXPECT_DOUBLE_EQ(moved.homogeneous[3], 1.0);
}

const double HalfPi = Pi / 2;

INSTANTIATE_TEST_SUITE_P(
    Vertex3D, PointAndDirectionMoves,
    ::testing::Values(
        MoveCase{"PointRotateZ", false, {1, 0, 0}, [](KV_I3DTransformable& t) { t.RotateZ(HalfPi); }, {0, 1, 0}},
        MoveCase{"DirectionRotateZ", true, {1, 0, 0}, [](KV_I3DTransformable& t) { t.RotateZ(HalfPi); }, {0, 1, 0}},
        MoveCase{"PointRotateX", false, {0, 1, 0}, [](KV_I3DTransformable& t) { t.RotateX(HalfPi); }, {0, 0, 1}},
        MoveCase{"DirectionRotateX", true, {0, 1, 0}, [](KV_I3DTransformable& t) { t.RotateX(HalfPi); }, {0, 0, 1}},
        MoveCase{"PointRotateY", false, {0, 0, 1}, [](KV_I3DTransformable& t) { t.RotateY(HalfPi); }, {1, 0, 0}},
        MoveCase{"DirectionRotateY", true, {0, 0, 1}, [](KV_I3DTransformable& t) { t.RotateY(HalfPi); }, {1, 0, 0}},
        MoveCase{"PointTranslate", false, {0, 0, 0}, [](KV_I3DTransformable& t) { t.Translate(1, 2, 3); }, {1, 2, 3}},
        MoveCase{"DirectionTranslateIsIgnored", true, {0, 0, 1},
                 [](KV_I3DTransformable& t) { t.Translate(1, 2, 3); }, {0, 0, 1}},
        MoveCase{"DirectionTransformDropsTranslationRow", true, {0, 0, 1},
                 [](KV_I3DTransformable& t) { t.Transform(TranslationMatrix(4, 5, 6)); }, {0, 0, 1}},
        MoveCase{"DirectionTransformUsesUpperLeftBlock", true, {1, 2, 3},
                 [](KV_I3DTransformable& t) {
                     // For the start (1, 2, 3) the result is x = 2 * 1 + 1 * 2 = 4, y = 2 and z =
                     // -3. A point would also gain the translation and end at (11, 10, 6), so this
                     // row separates the two kinds.
                     KV_Matrix4x4 m = TranslationMatrix(7, 8, 9);
                     m[0] = 2;
                     m[4] = 1;  // y adds to x'
                     m[10] = -1;
                     t.Transform(m);
                 },
                 {4, 2, -3}},
        MoveCase{"DirectionFlattenIsTipMinusFlattenedOrigin", true, {0, -4, 0},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({1, 0, 0}, {0, 1, 0}, {0, 0, 0}); }, {0, 4, 0}},
        MoveCase{"PointFlattenKeepsDistanceFromTheALine", false, {3, -4, 5},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({1, 0, 0}, {0, 1, 0}, {0, 0, 0}); }, {3, 4, 0}},
        MoveCase{"PointFlattenNearTheOriginCollapses", false, {0.0005, 0, 7},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({1, 0, 0}, {0, 1, 0}, {0, 0, 0}); }, {0, 0, 0}},
        MoveCase{"PointFlattenOntoATiltedPlaneThroughAnOrigin", false, {3, 5, 2},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({2, 0, 0}, {0, 0, 1}, {1, 0, 0}); }, {2, 2, 0}},
        MoveCase{"PointFlattenWithParallelAxesIsUnchanged", false, {3, -4, 5},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({1, 0, 0}, {2, 0, 0}, {0, 0, 0}); }, {3, -4, 5}},
        MoveCase{"DirectionFlattenWithParallelAxesIsUnchanged", true, {3, -4, 5},
                 [](KV_I3DTransformable& t) { t.FlattenOntoPlane({1, 0, 0}, {-1, 0, 0}, {0, 0, 0}); },
                 {3, -4, 5}}),
    MoveCaseName);

TEST(Vertex3D, TransformKeepsWAndNothingDividesByIt)
{
    KV_Matrix4x4 m;
    m[15] = 2;
    KV_Vertex3D p(1, 1, 1);
    p.Transform(m);
    // w becomes 1 * 2 = 2 while the coordinates stay 1. Dividing by w would have halved them.
    EXPECT_TRUE(IsPlainPoint(p, {1, 1, 1}, 2.0));

    p.Translate(1, 0, 0);  // the translation row is weighted by w = 2
    EXPECT_TRUE(IsPlainPoint(p, {3, 1, 1}, 2.0));

    p.FlattenOntoPlane({1, 0, 0}, {0, 1, 0}, {0, 0, 0});  // w is left as it was
    EXPECT_DOUBLE_EQ(p.homogeneous[3], 2.0);

    // Copy construction and assignment are checked separately: both take the coordinates but start
    // with a plain homogeneous part, so the w of 2 stays behind. The expected values are read from
    // p, because the point is only that they match.
    const KV_Vertex3D copy(p);
    EXPECT_TRUE(IsPlainPoint(copy, {p.x, p.y, p.z}));
    KV_Vertex3D assigned(9, 9, 9);
    assigned = p;
    EXPECT_TRUE(IsPlainPoint(assigned, {p.x, p.y, p.z}));
}

TEST(Vertex3D, FlattenSetsTheHomogeneousCoordinatesWithTheResult)
{
    // Chosen to take the branch that collapses to the origin, which must refresh the homogeneous
    // array as well and not just x, y and z.
    KV_Vertex3D p(0.0005, 0, 7);
    p.FlattenOntoPlane({1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    EXPECT_TRUE(IsPlainPoint(p, {0, 0, 0}));
}

// ---- Direction arithmetic ----

TEST(Vector3D, ConstructionLengthDotAndCross)
{
    // The six numbers are two points, and the direction is the second minus the first: (2 - 1, 3 -
    // 1, 4 - 1).
    const KV_Vector3D fromPoints(1, 1, 1, 2, 3, 4);
    EXPECT_TRUE(IsPlainPoint(fromPoints, {1, 2, 3}));

    KV_Vertex3D point(2, 3, 4);
    // Leaves the coordinates alone and raises w to 5, so the construction below shows that a
    // direction made from a point does not inherit its w.
    point.Transform([] {
        KV_Matrix4x4 m;
        m[15] = 5;
        return m;
    }());
    const KV_Vector3D fromPoint(point);
    EXPECT_TRUE(IsPlainPoint(fromPoint, {2, 3, 4}));

    EXPECT_DOUBLE_EQ(KV_Vector3D(2, 3, 6).Length(), 7.0);
    EXPECT_DOUBLE_EQ(KV_Vector3D(1, 2, 3).Dot(KV_Vector3D(4, -5, 6)), 12.0);
    EXPECT_TRUE(IsPlainPoint(KV_Vector3D::Cross(KV_Vector3D(1, 0, 0), KV_Vector3D(0, 1, 0)), {0, 0, 1}));
    // Both operands have three non-zero components, so each product of the formula counts: 2 * 6 -
    // 3 * 5 = -3, 3 * 4 - 1 * 6 = 6, 1 * 5 - 2 * 4 = -3.
    EXPECT_TRUE(IsPlainPoint(KV_Vector3D::Cross(KV_Vector3D(1, 2, 3), KV_Vector3D(4, 5, 6)), {-3, 6, -3}));
}

TEST(Vector3D, NormalizedAndNormalizeAgreeAndOnlyNormalizeChangesTheVector)
{
    KV_Vector3D v(0, 3, 4);
    const KV_Vector3D unit = v.Normalized();
    EXPECT_TRUE(IsPlainPoint(v, {0, 3, 4}));
    EXPECT_TRUE(Near(unit, {0, 0.6, 0.8}));

    // Returns the vector itself, not a copy, so calls can be chained; the address comparison below
    // holds only for a reference.
    KV_Vector3D& self = v.Normalize();
    EXPECT_EQ(&self, &v);
    EXPECT_TRUE(Near(v, {unit.x, unit.y, unit.z}));
    EXPECT_DOUBLE_EQ(v.homogeneous[3], 1.0);
}

TEST(Vector3D, ZeroVectorNormalizesToZero)
{
    // Dividing by a length of zero would fill the vector with NaN. Both forms must leave it at
    // zero, so a caller cannot assume that a normalized vector has length 1.
    KV_Vector3D zero(0, 0, 0);
    EXPECT_TRUE(IsPlainPoint(zero.Normalized(), {0, 0, 0}));
    zero.Normalize();
    EXPECT_TRUE(IsPlainPoint(zero, {0, 0, 0}));
}

TEST(Vector3D, IsUnitAcceptsLengthsWithinTheTolerance)
{
    // The tolerance is 0.001 on either side of 1. The rows just inside and just outside pin both
    // limits, and the zero vector is not a unit vector.
    const std::vector<std::pair<double, bool>> cases = {
        {1.0, true}, {1.001, true}, {1.0011, false}, {0.9991, true}, {0.9989, false}, {0.0, false}};
    ASSERT_FALSE(cases.empty());
    for (const auto& [length, unit] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(KV_Vector3D(0, length, 0).IsUnit(), unit);
    }
}

struct SameDirectionCase {
    std::string name;
    XYZ a;
    XYZ b;
    bool same;
    // The operands as the comparison leaves them, since it may rewrite both.
    XYZ aAfter;
    XYZ bAfter;
};

TEST(Vector3D, IsSameDirectionNormalizesNonUnitOperandsInPlace)
{
    // Only an operand outside the unit tolerance is rewritten. (1, 0.0009, 0) has a length of
    // about 1.0000004, so it counts as a unit and keeps its y; the difference of 0.0009 is still
    // within 0.001, hence the same direction. With 0.002 in y, or 0.0015 in z, the vectors remain
    // units but differ by too much. Opposite vectors are not the same direction.
    const std::vector<SameDirectionCase> cases = {
        {"longerSameWay", {2, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, {1, 0, 0}},
        {"bothLong", {0, 0, 3}, {0, 0, 0.5}, true, {0, 0, 1}, {0, 0, 1}},
        {"opposite", {1, 0, 0}, {-1, 0, 0}, false, {1, 0, 0}, {-1, 0, 0}},
        {"nearlyUnitUnchanged", {1, 0.0009, 0}, {1, 0, 0}, true, {1, 0.0009, 0}, {1, 0, 0}},
        {"differentInZOnly", {0.6, 0.8, 0}, {0.6, 0.8, 0.0015}, false, {0.6, 0.8, 0}, {0.6, 0.8, 0.0015}},
        {"differentByMoreThanTolerance", {1, 0.002, 0}, {1, 0, 0}, false, {1, 0.002, 0}, {1, 0, 0}},
    };
    ASSERT_FALSE(cases.empty());
    for (const SameDirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        KV_Vector3D a(c.a.x, c.a.y, c.a.z);
        KV_Vector3D b(c.b.x, c.b.y, c.b.z);
        // Must run before the two checks below, which look at its side effect on a and b. Callers
        // that need their original lengths have to pass copies.
        EXPECT_EQ(KV_Vector3D::IsSameDirection(a, b), c.same);
        EXPECT_TRUE(Near(a, c.aAfter));
        EXPECT_TRUE(Near(b, c.bAfter));
    }
}

TEST(Vector3D, CopyAssignmentTakesCoordinatesWithAPlainHomogeneousPart)
{
    KV_Vector3D v(1, 2, 3);
    KV_Vector3D target(0, 0, 0);
    target = v;
    EXPECT_TRUE(IsPlainPoint(target, {1, 2, 3}));
    const KV_Vector3D copy(v);
    EXPECT_TRUE(IsPlainPoint(copy, {1, 2, 3}));
}

}  // namespace
