// KV_Vertex3D, a point in model coordinates, and KV_Vector3D, a direction. Both are plain values that
// own no resources; every copy is a plain point (w = 1) at the source's coordinates.
#pragma once

#include "geometry/KV_I3DTransformable.hpp"

// A point. x, y, z are what every reader uses (model units). homogeneous is what Transform multiplies:
// construction and every copy set it to (x, y, z, 1); Transform updates it and copies hx, hy, hz into
// x, y, z without dividing by w, so a w other than 1 survives later transforms of the same object
// (FlattenOntoPlane leaves w as it is) until the point is copied.
class KV_Vertex3D : public KV_I3DTransformable {
public:
    double homogeneous[4];  // hx, hy, hz, w
    double x;
    double y;
    double z;

    KV_Vertex3D(double x, double y, double z);
    // Takes the source's x, y, z only; homogeneous becomes (x, y, z, 1).
    KV_Vertex3D(const KV_Vertex3D& other);
    KV_Vertex3D& operator=(const KV_Vertex3D& other);
    ~KV_Vertex3D() override = default;

    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    // With a and b parallel (no plane) the point is left unchanged.
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;
};

// A direction. Only x, y, z are read; homogeneous is always (x, y, z, 1). A direction is not moved by
// Translate nor by the translation row of a matrix: the transforms act on it as the difference of its
// tip and the origin, each transformed as a point.
class KV_Vector3D : public KV_Vertex3D {
public:
    KV_Vector3D(double x, double y, double z);
    // The direction with v's x, y, z; v may be a point or a direction.
    KV_Vector3D(const KV_Vertex3D& v);  // implicit on purpose: a point reads as the direction to it
    // The direction from (x1, y1, z1) to (x2, y2, z2).
    KV_Vector3D(double x1, double y1, double z1, double x2, double y2, double z2);
    KV_Vector3D(const KV_Vector3D& other) = default;
    KV_Vector3D& operator=(const KV_Vector3D& other);
    ~KV_Vector3D() override = default;

    double Length() const;
    // The unit vector of the same direction; the zero vector gives the zero vector.
    KV_Vector3D Normalized() const;
    // Scales to unit length in place through Transform; the zero vector stays zero.
    KV_Vector3D& Normalize();
    double Dot(const KV_Vector3D& other) const;
    static KV_Vector3D Cross(const KV_Vector3D& a, const KV_Vector3D& b);
    // |Length - 1| <= GeometryTolerance.
    bool IsUnit() const;
    // Replaces each operand that is not IsUnit by its Normalized copy (a first), then compares them
    // component by component within GeometryTolerance. Both operands may change: pass copies to keep
    // the originals.
    static bool IsSameDirection(KV_Vector3D& a, KV_Vector3D& b);

    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;

private:
    // Applies op to the tip (x, y, z) and to the origin, both as points, and keeps tip' - origin'.
    template <typename Op>
    void ApplyAsDifference(Op op);
};
