// KV_Body3D: one body of an element's 3D model as the host delivers it: vertices, face normals,
// edges, polygons with their edge lists, and the body's transformation (stored, never applied).
#pragma once

#include "GS/Array.hpp"
#include "geometry/KV_Edge3D.hpp"
#include "geometry/KV_Plane3D.hpp"
#include "geometry/KV_Polygon3D.hpp"

// Every list holds its own copies (an edge's points, a polygon's contour points and normal are not
// the entries of vertices or normals), so the transform operations visit every list to keep all
// copies consistent. Coordinates are the host's model coordinates. The body owns its lists and is
// copied member by member.
class KV_Body3D : public KV_I3DTransformable {
public:
    GS::Array<KV_Vertex3D> vertices;                 // in the host's order
    GS::Array<KV_Vector3D> normals;                  // face normals, in the host's order
    GS::Array<KV_Edge3D> edges;                      // in the host's order
    GS::Array<KV_Polygon3D_with_Openings> polygons;  // faces, in the host's order
    // Three rows of four (m0..m3, m4..m7, m8..m11): (x, y, z) would map to
    // (m0·x + m1·y + m2·z + m3, m4·x + ..., m8·x + ...). Kept as delivered; no operation applies or
    // changes it.
    double transformation[12];

    // Note the argument order (vertices, edges, polygons, normals) differs from the field order.
    KV_Body3D(const GS::Array<KV_Vertex3D>& vertices, const GS::Array<KV_Edge3D>& edges,
              const GS::Array<KV_Polygon3D_with_Openings>& polygons, const GS::Array<KV_Vector3D>& normals,
              const double (&transformation)[12]);
    KV_Body3D(const KV_Body3D& other) = default;
    KV_Body3D& operator=(const KV_Body3D& other) = default;
    ~KV_Body3D() override = default;

    // One entry per polygon on the plane (IsOnPlane), in polygon order: its closed rings, outer first.
    GS::Array<KV_ContourPolygon> GetContoursOnPlane(const KV_Plane3D& plane) const;
    // Copies of the polygons on the plane, in order.
    GS::Array<KV_Polygon3D_with_Openings> GetPolygonsOnPlane(const KV_Plane3D& plane) const;
    GS::Array<KV_Polygon3D_with_Openings>& GetPolygons();
    const GS::Array<KV_Polygon3D_with_Openings>& GetPolygons() const;

    // Visit vertices, edges, polygons, then normals (as directions). Translate does not visit the
    // normals; FlattenOntoPlane sets every normal to (0, 0, 1).
    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;

private:
    template <typename Op>
    void VisitPoints(Op op);
};
