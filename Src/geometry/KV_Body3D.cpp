/*
 * Keeps a body's separately stored points, edges, polygons and normals in step while it is moved,
 * turned or flattened, and picks out the faces that lie on a given plane. Point-carrying lists go
 * through one shared visitor; each operation then decides for itself what happens to the normals.
 * The plane queries test the coordinates as they stand, so a transform made earlier changes what
 * they find.
 */
#include "geometry/KV_Body3D.hpp"

KV_Body3D::KV_Body3D(const GS::Array<KV_Vertex3D>& vertices_, const GS::Array<KV_Edge3D>& edges_,
                     const GS::Array<KV_Polygon3D_with_Openings>& polygons_,
                     const GS::Array<KV_Vector3D>& normals_, const double (&transformation_)[12])
    : vertices(vertices_), normals(normals_), edges(edges_), polygons(polygons_)
{
    for (int i = 0; i < 12; ++i)
        transformation[i] = transformation_[i];
}

GS::Array<KV_ContourPolygon> KV_Body3D::GetContoursOnPlane(const KV_Plane3D& plane) const
{
    GS::Array<KV_ContourPolygon> result;
    // With no polygon on the plane the result is an empty array, not an error.
    for (const KV_Polygon3D_with_Openings& polygon : polygons)
        if (polygon.IsOnPlane(plane))
            result.Push(polygon.GetClosedContours());
    return result;
}

GS::Array<KV_Polygon3D_with_Openings> KV_Body3D::GetPolygonsOnPlane(const KV_Plane3D& plane) const
{
    GS::Array<KV_Polygon3D_with_Openings> result;
    for (const KV_Polygon3D_with_Openings& polygon : polygons)
        if (polygon.IsOnPlane(plane))
            result.Push(polygon);
    return result;
}

// Edits made through this reference reach only the polygons' own copies; vertices, edges and
// normals do not follow.
GS::Array<KV_Polygon3D_with_Openings>& KV_Body3D::GetPolygons() { return polygons; }
const GS::Array<KV_Polygon3D_with_Openings>& KV_Body3D::GetPolygons() const { return polygons; }

// Vertices, edges and polygons, in this order, each through its own virtual slot.
template <typename Op>
void KV_Body3D::VisitPoints(Op op)
{
    // The lists share no points, so each copy is changed exactly once; leaving a list out would
    // let it drift from the others.
    for (KV_Vertex3D& v : vertices)
        op(static_cast<KV_I3DTransformable&>(v));
    for (KV_Edge3D& e : edges)
        op(static_cast<KV_I3DTransformable&>(e));
    for (KV_Polygon3D_with_Openings& p : polygons)
        op(static_cast<KV_I3DTransformable&>(p));
}

void KV_Body3D::Transform(const KV_Matrix4x4& m)
{
    auto op = [&m](KV_I3DTransformable& t) { t.Transform(m); };
    VisitPoints(op);
    for (KV_Vector3D& n : normals)
        op(n);
}

void KV_Body3D::Translate(double dx, double dy, double dz)
{
    // A normal is a direction and has no position: moving a face up by 5 leaves its normal (0, 0,
    // 1) as it was.
    VisitPoints([=](KV_I3DTransformable& t) { t.Translate(dx, dy, dz); });
}

void KV_Body3D::RotateX(double angle)
{
    auto op = [angle](KV_I3DTransformable& t) { t.RotateX(angle); };
    VisitPoints(op);
    for (KV_Vector3D& n : normals)
        op(n);
}

void KV_Body3D::RotateY(double angle)
{
    auto op = [angle](KV_I3DTransformable& t) { t.RotateY(angle); };
    VisitPoints(op);
    for (KV_Vector3D& n : normals)
        op(n);
}

void KV_Body3D::RotateZ(double angle)
{
    auto op = [angle](KV_I3DTransformable& t) { t.RotateZ(angle); };
    VisitPoints(op);
    for (KV_Vector3D& n : normals)
        op(n);
}

void KV_Body3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    VisitPoints([&](KV_I3DTransformable& t) { t.FlattenOntoPlane(a, b, origin); });
    // Facing is lost here: a normal of (0, 0, -1) also becomes (0, 0, 1).
    for (KV_Vector3D& n : normals)
        n = KV_Vector3D(0.0, 0.0, 1.0);
}
