// KV_Plane3D: a plane given by a normal and a point, used to ask which polygons lie on a face.
#pragma once

#include "geometry/KV_Vertex3D.hpp"

// A plain value holding its own copies. The normal's direction counts: a polygon lies on the plane
// only when its own normal points the same way. The normal need not be of unit length.
struct KV_Plane3D {
    KV_Vector3D normal;
    KV_Vertex3D point;  // any point of the plane, model units

    KV_Plane3D(const KV_Vector3D& normal_, const KV_Vertex3D& point_) : normal(normal_), point(point_) {}

    KV_Vector3D& GetNormal() { return normal; }
    const KV_Vector3D& GetNormal() const { return normal; }
    KV_Vertex3D& GetPoint() { return point; }
    const KV_Vertex3D& GetPoint() const { return point; }
};
