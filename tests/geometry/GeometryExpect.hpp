// Shared checkers for the 3D geometry tests: points and directions compared within a small
// floating-point tolerance, with the coordinates shown on failure.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/KV_Contour.hpp"
#include "geometry/KV_Vertex3D.hpp"

namespace geometry_test {

// An absolute bound per coordinate, fit for the small coordinates used here. Near 10000
// neighbouring doubles already lie about 1.8e-12 apart, so there it would demand exact equality.
constexpr double Eps = 1e-12;
constexpr double Pi = 3.14159265358979323846;

struct XYZ {
    double x;
    double y;
    double z;
};

inline ::testing::AssertionResult Near(const KV_Vertex3D& p, const XYZ& e, double eps = Eps)
{
    // Each coordinate is compared on its own, so the tolerance is a box and not a distance. An eps
    // of 0 asks for equality, and a NaN fails because its comparison is false.
    if (std::fabs(p.x - e.x) <= eps && std::fabs(p.y - e.y) <= eps && std::fabs(p.z - e.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << e.x
                                         << ", " << e.y << ", " << e.z << ")";
}

// x, y, z exactly as given and homogeneous equal to (x, y, z, w).
inline ::testing::AssertionResult IsPlainPoint(const KV_Vertex3D& p, const XYZ& e, double w = 1.0)
{
    // Exact comparison suits only values that were stored without rounding. Checking homogeneous
    // as well catches a change that updates x, y, z but leaves the second copy behind.
    if (p.x == e.x && p.y == e.y && p.z == e.z && p.homogeneous[0] == e.x && p.homogeneous[1] == e.y &&
        p.homogeneous[2] == e.z && p.homogeneous[3] == w)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << " | " << p.homogeneous[0]
                                         << ", " << p.homogeneous[1] << ", " << p.homogeneous[2] << ", "
                                         << p.homogeneous[3] << ") is not (" << e.x << ", " << e.y << ", " << e.z
                                         << " | w " << w << ")";
}

inline ::testing::AssertionResult ContourIs(const KV_Contour& c, std::initializer_list<XYZ> expected,
                                            double eps = Eps)
{
    // The sizes must agree first, since the loop indexes the contour by the expected list's count.
    // Order and start point matter too: the same ring begun at another corner fails.
    if (c.GetSize() != expected.size())
        return ::testing::AssertionFailure() << "contour has " << c.GetSize() << " points, expected "
                                             << expected.size();
    UInt32 i = 0;
    for (const XYZ& e : expected) {
        const ::testing::AssertionResult r = Near(c[i], e, eps);
        if (!r)
            return ::testing::AssertionFailure() << "point " << i << ": " << r.message();
        ++i;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace geometry_test
