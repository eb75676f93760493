// KV_Edge3D, a straight edge of a body (or the separator between two contours of a polygon's edge
// list), and KV_EdgeRef, one entry of a polygon's edge list: an edge and the direction the polygon
// runs it. Both are plain values; an edge holds its own copies of its two points.
#pragma once

#include "geometry/KV_Vertex3D.hpp"

// Invariant: a separator has both points at (0, 0, 0) and keeps them there, since no transform
// operation touches a separator's points.
class KV_Edge3D : public KV_I3DTransformable {
public:
    KV_Vertex3D begin;
    KV_Vertex3D end;
    bool isSeparator;

    // Copies both points.
    KV_Edge3D(const KV_Vertex3D& begin, const KV_Vertex3D& end, bool isSeparator);
    // A separator edge.
    KV_Edge3D();
    KV_Edge3D(const KV_Edge3D& other) = default;
    KV_Edge3D& operator=(const KV_Edge3D& other);
    ~KV_Edge3D() override = default;

    // end when second is true, begin otherwise. The point at which a polygon enters an edge-list entry
    // is GetVertex(entry.reversed).
    KV_Vertex3D& GetVertex(bool second);
    const KV_Vertex3D& GetVertex(bool second) const;
    bool IsSeparator() const;

    // A separator ignores all of these; any other edge applies them to begin, then end.
    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;
};

// One entry of a polygon's edge list. An edge list runs contour after contour (the outer contour first,
// then the holes) with one separator entry between two contours.
struct KV_EdgeRef {
    KV_Edge3D edge;  // a copy of the body's edge, or a separator edge
    bool reversed;   // the polygon runs edge from end to begin; always false for a separator
};
