/*
 * Moves points and directions through 4x4 matrices and flattens them onto a plane. A point's
 * Translate and Rotate calls build a matrix and hand it to Transform, which multiplies the
 * homogeneous values and then refreshes x, y and z from them. A direction sends its tip and the
 * origin through the point versions and keeps the difference, so a shift cancels out. Code that
 * writes x, y or z directly must write homogeneous too, because Transform reads only the latter.
 */
#include "geometry/KV_Vertex3D.hpp"

#include <algorithm>
#include <cmath>

// ---- KV_Vertex3D ----

KV_Vertex3D::KV_Vertex3D(double x_, double y_, double z_) : homogeneous{x_, y_, z_, 1.0}, x(x_), y(y_), z(z_) {}

KV_Vertex3D::KV_Vertex3D(const KV_Vertex3D& other) : KV_Vertex3D(other.x, other.y, other.z) {}

KV_Vertex3D& KV_Vertex3D::operator=(const KV_Vertex3D& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    homogeneous[0] = x;
    homogeneous[1] = y;
    homogeneous[2] = z;
    homogeneous[3] = 1.0;
    return *this;
}

void KV_Vertex3D::Transform(const KV_Matrix4x4& m)
{
    // The loop overwrites homogeneous column by column, so the old values are saved first. The
    // point acts as a row vector and m[12] to m[14] hold the shift: hx = 1 with m[0] = 1 and m[12]
    // = 10 gives 11 when w is 1.
    const double hx = homogeneous[0];
    const double hy = homogeneous[1];
    const double hz = homogeneous[2];
    const double w = homogeneous[3];
    for (int col = 0; col < 4; ++col)
        homogeneous[col] = hx * m.m[col] + hy * m.m[4 + col] + hz * m.m[8 + col] + w * m.m[12 + col];
    x = homogeneous[0];
    y = homogeneous[1];
    z = homogeneous[2];
}

void KV_Vertex3D::Translate(double dx, double dy, double dz) { Transform(TranslationMatrix(dx, dy, dz)); }
void KV_Vertex3D::RotateX(double angle) { Transform(RotationXMatrix(angle)); }
void KV_Vertex3D::RotateY(double angle) { Transform(RotationYMatrix(angle)); }
void KV_Vertex3D::RotateZ(double angle) { Transform(RotationZMatrix(angle)); }

// Drops the point onto the plane through origin, then writes its position in that plane as
// (distance along a, unsigned distance from a's line, 0). With a = (1, 0, 0), b = (0, 0, 1) and a
// zero origin, (3, 7, 4) lands on (3, 0, 4); l = 5 and c = 0.6, so the result is (3, 4, 0).
void KV_Vertex3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double nLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(nLength > 0.0))
        return;  // a and b parallel (or one of them zero): they span no plane

    double p[3] = {x, y, z};
    double d = 0.0;
    for (int i = 0; i < 3; ++i)
        d += (p[i] - origin[i]) * n[i] / nLength;
    double r[3];
    for (int i = 0; i < 3; ++i) {
        p[i] -= d * n[i] / nLength;
        r[i] = p[i] - origin[i];
    }
    const double l = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);

    double result[3] = {0.0, 0.0, 0.0};
    if (l >= GeometryTolerance) {
        const double aLength = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        // Rounding can push the quotient just past 1, where acos would give NaN; the clamp
        // prevents that. aLength is above zero here because a zero a has already returned.
        const double c = std::clamp((r[0] * a[0] + r[1] * a[1] + r[2] * a[2]) / (aLength * l), -1.0, 1.0);
        result[0] = l * c;
        result[1] = l * std::sin(std::acos(c));
    }
    x = homogeneous[0] = result[0];
    y = homogeneous[1] = result[1];
    z = homogeneous[2] = result[2];
}

// ---- KV_Vector3D ----

KV_Vector3D::KV_Vector3D(double x_, double y_, double z_) : KV_Vertex3D(x_, y_, z_) {}

KV_Vector3D::KV_Vector3D(const KV_Vertex3D& v) : KV_Vertex3D(v.x, v.y, v.z) {}

KV_Vector3D::KV_Vector3D(double x1, double y1, double z1, double x2, double y2, double z2)
    : KV_Vertex3D(x2 - x1, y2 - y1, z2 - z1)
{
}

KV_Vector3D& KV_Vector3D::operator=(const KV_Vector3D& other)
{
    KV_Vertex3D::operator=(other);
    return *this;
}

double KV_Vector3D::Length() const { return std::sqrt(x * x + y * y + z * z); }

KV_Vector3D KV_Vector3D::Normalized() const
{
    const double l = Length();
    if (l == 0.0)
        return KV_Vector3D(0.0, 0.0, 0.0);
    return KV_Vector3D(x / l, y / l, z / l);
}

KV_Vector3D& KV_Vector3D::Normalize()
{
    const double l = Length();
    if (l == 0.0)
        return *this;
    // Scales by 1 / l where Normalized divides by l, so the last bits of the two results can
    // differ.
    KV_Matrix4x4 scale;
    scale.m[0] = scale.m[5] = scale.m[10] = 1.0 / l;
    scale.m[15] = 1.0;
    Transform(scale);
    return *this;
}

double KV_Vector3D::Dot(const KV_Vector3D& other) const { return x * other.x + y * other.y + z * other.z; }

KV_Vector3D KV_Vector3D::Cross(const KV_Vector3D& a, const KV_Vector3D& b)
{
    return KV_Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool KV_Vector3D::IsUnit() const { return std::fabs(Length() - 1.0) <= GeometryTolerance; }

// Opposite vectors do not match, while two zero vectors do, since both stay zero after Normalized.
bool KV_Vector3D::IsSameDirection(KV_Vector3D& a, KV_Vector3D& b)
{
    if (!a.IsUnit())
        a = a.Normalized();
    if (!b.IsUnit())
        b = b.Normalized();
    if (std::fabs(a.x - b.x) > GeometryTolerance)
        return false;
    if (std::fabs(a.y - b.y) > GeometryTolerance)
        return false;
    if (std::fabs(a.z - b.z) > GeometryTolerance)
        return false;
    return true;
}

template <typename Op>
void KV_Vector3D::ApplyAsDifference(Op op)
{
    // Both must be plain points: op then reaches the point versions, whereas a KV_Vector3D here
    // would call back into this method without end. Shifting (1, 0, 0) by 5 in x gives tip 6 and
    // origin 5, so 1 remains.
    KV_Vertex3D tip(x, y, z);
    KV_Vertex3D origin(0.0, 0.0, 0.0);
    op(tip);
    op(origin);
    KV_Vertex3D::operator=(KV_Vertex3D(tip.x - origin.x, tip.y - origin.y, tip.z - origin.z));
}

void KV_Vector3D::Transform(const KV_Matrix4x4& m)
{
    ApplyAsDifference([&m](KV_Vertex3D& p) { p.Transform(m); });
}

void KV_Vector3D::Translate(double, double, double) {}

void KV_Vector3D::RotateX(double angle)
{
    ApplyAsDifference([angle](KV_Vertex3D& p) { p.RotateX(angle); });
}

void KV_Vector3D::RotateY(double angle)
{
    ApplyAsDifference([angle](KV_Vertex3D& p) { p.RotateY(angle); });
}

void KV_Vector3D::RotateZ(double angle)
{
    ApplyAsDifference([angle](KV_Vertex3D& p) { p.RotateZ(angle); });
}

void KV_Vector3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    ApplyAsDifference([&](KV_Vertex3D& p) { p.FlattenOntoPlane(a, b, origin); });
}
