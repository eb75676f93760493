// KV_I3DTransformable: the interface of every 3D class of the geometry library (points, directions,
// edges, polygons, bodies, element models), so that a whole element model is moved with one call.
// Also holds GeometryTolerance, the one tolerance of the library's 3D comparisons.
#pragma once

#include "geometry/KV_Matrix4x4.hpp"

// Model units. The length below which a flattened point collapses onto the origin, the largest
// deviation of a unit vector's length from 1, the per-component tolerance of direction comparison and
// the plane tolerance of polygon-on-plane tests.
constexpr double GeometryTolerance = 0.001;

// Abstract base without data. The slot order of the virtual operations is fixed: Transform,
// Translate, RotateX, RotateY, RotateZ, FlattenOntoPlane, destructor. Every operation changes the
// object in place; a class that holds other 3D objects applies the same slot to each of them.
class KV_I3DTransformable {
public:
    // Multiplies by m with the row-vector convention of KV_Matrix4x4.
    virtual void Transform(const KV_Matrix4x4& m) = 0;
    // Moves by (dx, dy, dz) model units; directions are not moved.
    virtual void Translate(double dx, double dy, double dz) = 0;
    // Rotations about the model axes through the origin; angles in radians, counter-clockwise seen
    // from the positive end of the axis.
    virtual void RotateX(double angle) = 0;
    virtual void RotateY(double angle) = 0;
    virtual void RotateZ(double angle) = 0;
    // Projects onto the plane through origin spanned by a and b (each an (x, y, z) triple) and
    // expresses the result in that plane: first coordinate along a, second the (never negative)
    // distance from the line through origin along a, third 0.
    virtual void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) = 0;
    virtual ~KV_I3DTransformable() = default;

protected:
    KV_I3DTransformable() = default;
    KV_I3DTransformable(const KV_I3DTransformable&) = default;
    KV_I3DTransformable& operator=(const KV_I3DTransformable&) = default;
};
