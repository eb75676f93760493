// Geometry::Vector3: the host geometry library's 3D vector of doubles.
#pragma once

namespace Geometry {

struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3() = default;
    Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

}  // namespace Geometry
