/*
 * Stores an edge as two points of its own and passes every geometric operation on to both, unless
 * the edge is a separator, which returns early and stays unchanged.
 */
#include "geometry/KV_Edge3D.hpp"

// The points are stored as given even when isSeparator_ is true, so such a caller must pass (0, 0,
// 0) twice to keep the class invariant.
KV_Edge3D::KV_Edge3D(const KV_Vertex3D& begin_, const KV_Vertex3D& end_, bool isSeparator_)
    : begin(begin_), end(end_), isSeparator(isSeparator_)
{
}

KV_Edge3D::KV_Edge3D() : begin(0.0, 0.0, 0.0), end(0.0, 0.0, 0.0), isSeparator(true) {}

KV_Edge3D& KV_Edge3D::operator=(const KV_Edge3D& other)
{
    begin = other.begin;
    end = other.end;
    isSeparator = other.isSeparator;
    return *this;
}

// For an edge reference of -3 the polygon reader passes true and gets the end of edge 3, where the
// reversed run starts.
KV_Vertex3D& KV_Edge3D::GetVertex(bool second) { return second ? end : begin; }
const KV_Vertex3D& KV_Edge3D::GetVertex(bool second) const { return second ? end : begin; }
bool KV_Edge3D::IsSeparator() const { return isSeparator; }

void KV_Edge3D::Transform(const KV_Matrix4x4& m)
{
    if (isSeparator)
        return;
    begin.Transform(m);
    end.Transform(m);
}

void KV_Edge3D::Translate(double dx, double dy, double dz)
{
    // Without this check, Translate(1, 0, 0) would shift a separator's points to (1, 0, 0).
    if (isSeparator)
        return;
    begin.Translate(dx, dy, dz);
    end.Translate(dx, dy, dz);
}

void KV_Edge3D::RotateX(double angle)
{
    if (isSeparator)
        return;
    begin.RotateX(angle);
    end.RotateX(angle);
}

void KV_Edge3D::RotateY(double angle)
{
    if (isSeparator)
        return;
    begin.RotateY(angle);
    end.RotateY(angle);
}

void KV_Edge3D::RotateZ(double angle)
{
    if (isSeparator)
        return;
    begin.RotateZ(angle);
    end.RotateZ(angle);
}

void KV_Edge3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    if (isSeparator)
        return;
    begin.FlattenOntoPlane(a, b, origin);
    end.FlattenOntoPlane(a, b, origin);
}
