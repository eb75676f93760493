// KV_Element3D: the 3D model of one host element (a wall or an element connected to it), read from
// the host's 3D model when the object is built: one KV_Body3D per host body. The tile engine moves
// it into a wall's local frame and asks it which contours and polygons lie on a face plane.
#pragma once

#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"
#include "GS/Guid.hpp"
#include "geometry/KV_Body3D.hpp"
#include "geometry/KV_Contour.hpp"
#include "geometry/KV_Plane3D.hpp"
#include "geometry/KV_Polygon3D.hpp"

// Coordinates are exactly the numbers of the host's components (model units); each body's
// transformation is stored in the body and never applied. The model owns its bodies and holds no host
// handle: after construction it never calls the host again. Host failures are not reported: a model
// whose reading failed has fewer bodies or none, and is always usable.
//
// Copying is asymmetric on purpose: copy construction (also every copy into a list of models and every
// growth of such a list) reads the host afresh for the other model's guid, so transforms applied to
// the other model are absent from the copy; copy assignment copies the current contents, with no read.
//
// Reading writes a listing of what was read to the debug print. Host calls on the host's thread only.
class KV_Element3D : public KV_I3DTransformable {
public:
    // Reads the element's model from the host (HostGet3DInfo, then HostGet3DComponent per component):
    // - the info request fails: its error name goes to the debug print, no bodies;
    // - a body request answers APIERR_DELETED: that body is skipped, reading goes on;
    // - a body request fails otherwise: reading stops, the bodies read before stay;
    // - a component request fails: the body's remaining components are not requested and the body is
    //   kept as read so far; reading goes on after APIERR_DELETED and stops after any other error;
    // - an index from the host outside its list (an edge's vertex index, a reference value, a polygon's
    //   normal index, 0 included, or its reference range) counts as a failed component with an error
    //   other than APIERR_DELETED: the component is not used, the body is kept as read so far, and
    //   reading stops. Nothing is ever read outside a list.
    explicit KV_Element3D(const API_Guid& guid);
    // Reads the host again for other's guid, exactly as the guid constructor does.
    KV_Element3D(const KV_Element3D& other);
    // Copies guid and bodies as they are now; self-assignment does nothing.
    KV_Element3D& operator=(const KV_Element3D& other);
    ~KV_Element3D() override = default;

    // The bodies in the host's body-index order.
    const GS::Array<KV_Body3D>& GetBodies() const;
    const GS::Guid& GetGuid() const;

    // Each body's contour polygons on the plane, body after body.
    GS::Array<KV_ContourPolygon> GetContoursOnPlane(const KV_Plane3D& plane) const;
    // Copies of each body's polygons on the plane, body after body.
    GS::Array<KV_Polygon3D_with_Openings> GetPolygonsOnPlane(const KV_Plane3D& plane) const;

    // Each applies the same operation to every body, first to last.
    void Transform(const KV_Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3]) override;

private:
    void ReadFromHost();

    GS::Array<KV_Body3D> bodies;
    GS::Guid guid;
};
