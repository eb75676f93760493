// KV_Matrix4x4: the 4x4 transform of the 3D geometry library, and its translation and rotation
// builders. Row-major (m[0..3] is the first row); points are row vectors, so (x, y, z, w) becomes
// (x, y, z, w) · M and the translation stands in m[12], m[13], m[14]. Nothing ever divides by w.
// A plain value: built on the stack by the operation that needs it.
#pragma once

struct KV_Matrix4x4 {
    // m[0] to m[15], row after row.
    double m[16];

    // The identity matrix.
    KV_Matrix4x4();
    // The matrix with the given 16 elements, row after row.
    explicit KV_Matrix4x4(const double (&elements)[16]);

    double& operator[](int index) { return m[index]; }
    const double& operator[](int index) const { return m[index]; }
};

// Builders. Each returns the identity with only the listed elements changed. Angles are in radians;
// with row vectors every rotation is counter-clockwise seen from the positive end of its axis, so
// RotationZMatrix(a) turns (1, 0, 0) into (cos a, sin a, 0).

// m12 = dx, m13 = dy, m14 = dz.
KV_Matrix4x4 TranslationMatrix(double dx, double dy, double dz);
// m5 = cos, m6 = sin, m9 = -sin, m10 = cos.
KV_Matrix4x4 RotationXMatrix(double angle);
// m0 = cos, m2 = -sin, m8 = sin, m10 = cos.
KV_Matrix4x4 RotationYMatrix(double angle);
// m0 = cos, m1 = sin, m4 = -sin, m5 = cos.
KV_Matrix4x4 RotationZMatrix(double angle);
