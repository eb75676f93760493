/*
 * Moves, flattens and tests planar polygons, and rebuilds closed rings from their edges. A polygon
 * with openings holds its outline twice, as contour points and as edges, and the two share no
 * storage. Its operations therefore run the base version for contours and normal, then repeat the
 * same motion on the edges. The plane test reads the contours and the normal, while the ring
 * rebuild reads the edges alone, so a motion applied to one half would make their answers
 * disagree.
 */
#include "geometry/KV_Polygon3D.hpp"

namespace {

// The op has to take its point by reference; by value it would move a temporary copy and leave the
// contour unchanged.
template <typename Op>
void ForEachPoint(GS::Array<KV_Contour>& contours, Op op)
{
    for (KV_Contour& contour : contours)
        for (KV_Vertex3D& point : contour)
            op(point);
}

template <typename Op>
void ForEachEdge(GS::Array<KV_EdgeRef>& edges, Op op)
{
    for (KV_EdgeRef& entry : edges)
        op(entry.edge);
}

}  // namespace

// ---- KV_Polygon3D ----

KV_Polygon3D::KV_Polygon3D(const GS::Array<KV_Contour>& contours_, const KV_Vector3D& normal_)
    : contours(contours_), normal(normal_)
{
}

KV_Vector3D& KV_Polygon3D::GetNormal() { return normal; }
const KV_Vector3D& KV_Polygon3D::GetNormal() const { return normal; }

PlaneEq KV_Polygon3D::GetPlaneEq() const
{
    // Only the first contour is looked at: if it is empty, the result is the zero equation even
    // when later contours have points.
    if (contours.IsEmpty() || contours[0].IsEmpty())
        return PlaneEq();
    const KV_Vertex3D& p = contours[0][0];
    return PlaneEq(Geometry::Vector3(normal.x, normal.y, normal.z), Geometry::Vector3(p.x, p.y, p.z));
}

bool KV_Polygon3D::IsOnPlane(const KV_Plane3D& plane) const
{
    // Compared as copies, so the stored normals keep their values and length whatever the
    // comparison does to its arguments.
    KV_Vector3D planeNormal = plane.GetNormal();
    KV_Vector3D ownNormal = normal;
    // Planes z = 0 with normals (0, 0, 1) and (0, 0, -1) hold the same points; this check tells
    // them apart.
    if (!KV_Vector3D::IsSameDirection(planeNormal, ownNormal))
        return false;
    const KV_Vector3D& n = plane.GetNormal();
    const KV_Vertex3D& p = plane.GetPoint();
    const PlaneEq planeEq(Geometry::Vector3(n.x, n.y, n.z), Geometry::Vector3(p.x, p.y, p.z));
    return Geometry::ArePlanesEqual(planeEq, GetPlaneEq(), GeometryTolerance);
}

void KV_Polygon3D::Transform(const KV_Matrix4x4& m)
{
    ForEachPoint(contours, [&m](KV_Vertex3D& p) { p.Transform(m); });
    normal.Transform(m);
}

void KV_Polygon3D::Translate(double dx, double dy, double dz)
{
    // The plane equation still follows the move, because GetPlaneEq derives it from the shifted
    // first point on each call.
    ForEachPoint(contours, [=](KV_Vertex3D& p) { p.Translate(dx, dy, dz); });
}

void KV_Polygon3D::RotateX(double angle)
{
    ForEachPoint(contours, [angle](KV_Vertex3D& p) { p.RotateX(angle); });
    normal.RotateX(angle);
}

void KV_Polygon3D::RotateY(double angle)
{
    ForEachPoint(contours, [angle](KV_Vertex3D& p) { p.RotateY(angle); });
    normal.RotateY(angle);
}

void KV_Polygon3D::RotateZ(double angle)
{
    ForEachPoint(contours, [angle](KV_Vertex3D& p) { p.RotateZ(angle); });
    normal.RotateZ(angle);
}

// The previous facing is lost here, so a test that depends on it has to run before flattening.
void KV_Polygon3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    ForEachPoint(contours, [&](KV_Vertex3D& p) { p.FlattenOntoPlane(a, b, origin); });
    // A flattened polygon lies in the plane z = 0 of the flattening frame.
    normal = KV_Vector3D(0.0, 0.0, 1.0);
}

// ---- KV_Polygon3D_with_Openings ----

KV_Polygon3D_with_Openings::KV_Polygon3D_with_Openings(const GS::Array<KV_EdgeRef>& edges_,
                                                       const GS::Array<KV_Contour>& contours_,
                                                       const KV_Vector3D& normal_)
    : KV_Polygon3D(contours_, normal_), edges(edges_)
{
}

KV_ContourPolygon KV_Polygon3D_with_Openings::GetClosedContours() const
{
    KV_ContourPolygon result;
    KV_Contour current;
    auto closeCurrent = [&]() {
        // A contour without edges has no ring to close; it is left out rather than read past.
        if (current.IsEmpty())
            return;
        // Copied out first, since the push may grow the array and move the element a reference
        // would point to.
        const KV_Vertex3D first = current[0];
        current.Push(first);
        result.Push(current);
        current.Clear();
    };
    for (const KV_EdgeRef& entry : edges) {
        // Each entry adds one point, its start; its end arrives as the next entry's start, or
        // through the closing point for the last edge.
        if (entry.edge.IsSeparator())
            closeCurrent();
        else
            current.Push(entry.edge.GetVertex(entry.reversed));
    }
    // No separator follows the last contour, so without this call a polygon without holes would
    // yield no ring.
    closeCurrent();
    return result;
}

void KV_Polygon3D_with_Openings::Transform(const KV_Matrix4x4& m)
{
    // The qualified name bypasses virtual dispatch; a plain Transform(m) would call this override
    // again without end.
    KV_Polygon3D::Transform(m);
    ForEachEdge(edges, [&m](KV_Edge3D& e) { e.Transform(m); });
}

void KV_Polygon3D_with_Openings::Translate(double dx, double dy, double dz)
{
    KV_Polygon3D::Translate(dx, dy, dz);
    ForEachEdge(edges, [=](KV_Edge3D& e) { e.Translate(dx, dy, dz); });
}

void KV_Polygon3D_with_Openings::RotateX(double angle)
{
    KV_Polygon3D::RotateX(angle);
    ForEachEdge(edges, [angle](KV_Edge3D& e) { e.RotateX(angle); });
}

void KV_Polygon3D_with_Openings::RotateY(double angle)
{
    KV_Polygon3D::RotateY(angle);
    ForEachEdge(edges, [angle](KV_Edge3D& e) { e.RotateY(angle); });
}

void KV_Polygon3D_with_Openings::RotateZ(double angle)
{
    KV_Polygon3D::RotateZ(angle);
    ForEachEdge(edges, [angle](KV_Edge3D& e) { e.RotateZ(angle); });
}

void KV_Polygon3D_with_Openings::FlattenOntoPlane(const double (&a)[3], const double (&b)[3],
                                                  const double (&origin)[3])
{
    KV_Polygon3D::FlattenOntoPlane(a, b, origin);
    ForEachEdge(edges, [&](KV_Edge3D& e) { e.FlattenOntoPlane(a, b, origin); });
}
