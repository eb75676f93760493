// KV_Polygon3D, a planar polygon of an element's 3D model (its contours and its normal), and
// KV_Polygon3D_with_Openings, which adds the polygon's edge list and rebuilds closed contours from it.
// Both own their sequences and are copied deeply.
#pragma once

#include "GS/Array.hpp"
#include "Geometry/PlaneEq.hpp"
#include "geometry/KV_Contour.hpp"
#include "geometry/KV_Edge3D.hpp"
#include "geometry/KV_Plane3D.hpp"

class KV_Polygon3D : public KV_I3DTransformable {
public:
    // Outer contour first, then the holes. These contours are open: each lists the start points of
    // its edges in order, without repeating the first point at the end.
    GS::Array<KV_Contour> contours;
    // The polygon's normal as the host delivers it (not necessarily of unit length).
    KV_Vector3D normal;

    KV_Polygon3D(const GS::Array<KV_Contour>& contours, const KV_Vector3D& normal);
    KV_Polygon3D(const KV_Polygon3D& other) = default;
    KV_Polygon3D& operator=(const KV_Polygon3D& other) = default;
    ~KV_Polygon3D() override = default;

    KV_Vector3D& GetNormal();
    const KV_Vector3D& GetNormal() const;
    // The plane through the first point of the first contour with the polygon's normal; all four
    // coefficients 0 when there is no such point.
    PlaneEq GetPlaneEq() const;
    // True when the polygon's normal has the plane normal's direction (within GeometryTolerance per
    // unit-vector component) and both plane equations agree within GeometryTolerance. A coplanar
    // polygon facing the other way is not on the plane. Neither normal is changed.
    bool IsOnPlane(const KV_Plane3D& plane) const;

    // Every point of every contour, contour by contour, then the normal as a direction. Translate
    // leaves the normal alone; FlattenOntoPlane sets it to (0, 0, 1).
    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;
};

class KV_Polygon3D_with_Openings : public KV_Polygon3D {
public:
    // The polygon's edges in order, contour after contour, one separator entry between two contours.
    // Holds its own copies of the points; every transform moves them together with the contours.
    GS::Array<KV_EdgeRef> edges;

    KV_Polygon3D_with_Openings(const GS::Array<KV_EdgeRef>& edges, const GS::Array<KV_Contour>& contours,
                               const KV_Vector3D& normal);
    KV_Polygon3D_with_Openings(const KV_Polygon3D_with_Openings& other) = default;
    KV_Polygon3D_with_Openings& operator=(const KV_Polygon3D_with_Openings& other) = default;
    ~KV_Polygon3D_with_Openings() override = default;

    // One closed ring (last point repeats the first) per contour of the edge list, in its order (outer
    // first, then holes), built from each entry's start point; a ring of n edges has n + 1 points.
    // A contour without any edge (empty list, separator first, last or doubled) is left out.
    KV_ContourPolygon GetClosedContours() const;

    // The KV_Polygon3D operation, then every entry's edge in order (separators ignore it).
    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;
};
