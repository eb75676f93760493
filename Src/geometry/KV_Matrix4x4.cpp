/*
 * Builds the geometry library's matrices: each builder starts from the identity and overwrites
 * just the cells its motion needs, so the fourth column stays (0, 0, 0, 1) and w passes through
 * unchanged.
 */
#include "geometry/KV_Matrix4x4.hpp"

#include <cmath>

KV_Matrix4x4::KV_Matrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

KV_Matrix4x4::KV_Matrix4x4(const double (&elements)[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = elements[i];
}

KV_Matrix4x4 TranslationMatrix(double dx, double dy, double dz)
{
    KV_Matrix4x4 t;
    t.m[12] = dx;
    t.m[13] = dy;
    t.m[14] = dz;
    return t;
}

KV_Matrix4x4 RotationXMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    KV_Matrix4x4 r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

KV_Matrix4x4 RotationYMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    KV_Matrix4x4 r;
    r.m[0] = c;
    // The minus sign stands above the diagonal here, below it for X and Z: a quarter turn takes
    // (0, 0, 1) to (1, 0, 0).
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

KV_Matrix4x4 RotationZMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    KV_Matrix4x4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}
