#include "geometry/KV_Element3D.hpp"

#include <cstring>

#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Model3D.hpp"
#include "GS/DebugPrint.hpp"
#include "Ornavo/HostOperations.hpp"
#include "geometry/APIErrorName.hpp"

namespace {

// How the reading of one body ended.
enum class BodyEnd {
    Whole,      // every component was read
    GoOn,       // a component answered APIERR_DELETED: keep the body, read the next one
    StopAfter,  // a component failed otherwise, or an index was out of range: keep the body, stop
};

BodyEnd EndFor(GSErrCode err) { return err == APIERR_DELETED ? BodyEnd::GoOn : BodyEnd::StopAfter; }

// Asks for one component; the kind's fields are zero before the request.
GSErrCode RequestComponent(API_3DComponentRecord& record, UInt32 kind, Int32 index)
{
    std::memset(&record, 0, sizeof record);
    record.kind = kind;
    record.index = index;
    return HostGet3DComponent(&record);
}

// True when the 1-based index names an entry of a list of the given size.
bool InList(Int64 index, UInt32 size) { return index >= 1 && index <= static_cast<Int64>(size); }

Int64 Magnitude(Int32 value) { return value < 0 ? -static_cast<Int64>(value) : static_cast<Int64>(value); }

void PrintPoint(Int32 index, double x, double y, double z) { DBPrintf("%d: { %f, %f, %f},\n", index, x, y, z); }

// The parts of one body as they are read. Indices from the host are 1-based into these lists.
struct BodyParts {
    GS::Array<KV_Vertex3D> vertices;
    GS::Array<KV_Edge3D> edges;
    GS::Array<KV_Vector3D> normals;
    GS::Array<Int32> references;  // the polygon edge references, kept only while the body is read
    GS::Array<KV_Polygon3D_with_Openings> polygons;
};

// Builds the polygon of the given normal index and reference range first..last (1-based, inclusive), appends
// it and lists it under listingIndex; false, with nothing appended, when an index is outside its list.
bool BuildPolygon(const BodyParts& parts, Int32 listingIndex, Int32 normalIndex, Int32 first, Int32 last,
                  GS::Array<KV_Polygon3D_with_Openings>& polygons)
{
    if (!InList(Magnitude(normalIndex), parts.normals.GetSize()))
        return false;
    if (first <= last && (!InList(first, parts.references.GetSize()) || !InList(last, parts.references.GetSize())))
        return false;

    GS::Array<KV_EdgeRef> edgeList;
    GS::Array<KV_Contour> contours;
    KV_Contour current;
    for (Int64 k = first; k <= last; ++k) {
        const Int32 v = parts.references[static_cast<UInt32>(k - 1)];
        if (v != 0) {
            const Int64 edgeIndex = Magnitude(v);
            if (!InList(edgeIndex, parts.edges.GetSize()))
                return false;
            const KV_Edge3D& edge = parts.edges[static_cast<UInt32>(edgeIndex - 1)];
            const bool reversed = v < 0;
            edgeList.Push(KV_EdgeRef{edge, reversed});
            current.Push(edge.GetVertex(reversed));
        } else {
            edgeList.Push(KV_EdgeRef{KV_Edge3D(), false});
            // Kept even when empty: the contour list mirrors the host's separators.
            contours.Push(current);
            current.Clear();
        }
    }
    if (!current.IsEmpty())
        contours.Push(current);

    KV_Vector3D normal = parts.normals[static_cast<UInt32>(Magnitude(normalIndex) - 1)];
    if (normalIndex < 0)
        normal = KV_Vector3D(-normal.x, -normal.y, -normal.z);
    polygons.Push(KV_Polygon3D_with_Openings(edgeList, contours, normal));

    DBPrintf("%d\n", listingIndex);
    for (Int64 k = last; k >= first; --k)
        DBPrintf("%d\t", parts.references[static_cast<UInt32>(k - 1)]);
    DBPrintf("\n");
    return true;
}

// Asks for the components 1..count of one kind of the body asked for last and hands each to use,
// which answers false for an index out of range. Stops at the first failure.
template <typename Use>
BodyEnd ReadEach(UInt32 kind, Int32 count, Use use)
{
    API_3DComponentRecord record;
    for (Int64 i = 1; i <= count; ++i) {
        const GSErrCode err = RequestComponent(record, kind, static_cast<Int32>(i));
        if (err != NoError)
            return EndFor(err);
        if (!use(static_cast<Int32>(i), record))
            return BodyEnd::StopAfter;
    }
    return BodyEnd::Whole;
}

// Reads the components of the body asked for last, in the order vertices, edges, normals, references,
// polygons, and writes the debug listing as it goes. Stops at the first component that fails.
BodyEnd ReadBodyParts(const API_3DBodyComponent& body, BodyParts& parts)
{
    const double* m = body.transformation;

    DBPrintf(" Vertice Indexes:\n");
    BodyEnd end = ReadEach(API_VertexComponent, body.vertexCount, [&](Int32 i, const API_3DComponentRecord& r) {
        const API_3DPointComponent& p = r.vertex;
        parts.vertices.Push(KV_Vertex3D(p.x, p.y, p.z));
        // Only the listing shows the vertex mapped by the body's transformation.
        PrintPoint(i, m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                   m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
        return true;
    });
    if (end != BodyEnd::Whole)
        return end;

    DBPrintf("\n Edge Indexes:\n");
    end = ReadEach(API_EdgeComponent, body.edgeCount, [&](Int32, const API_3DComponentRecord& r) {
        const Int32 b = r.edge.beginVertex;
        const Int32 e = r.edge.endVertex;
        if (!InList(b, parts.vertices.GetSize()) || !InList(e, parts.vertices.GetSize()))
            return false;
        parts.edges.Push(KV_Edge3D(parts.vertices[static_cast<UInt32>(b - 1)],
                                   parts.vertices[static_cast<UInt32>(e - 1)], false));
        return true;
    });
    if (end != BodyEnd::Whole)
        return end;

    DBPrintf(" Normal V Indexes:\n");
    end = ReadEach(API_NormalComponent, body.normalCount, [&](Int32 i, const API_3DComponentRecord& r) {
        const API_3DPointComponent& n = r.normal;
        parts.normals.Push(KV_Vector3D(n.x, n.y, n.z));
        PrintPoint(i, n.x, n.y, n.z);
        return true;
    });
    if (end != BodyEnd::Whole)
        return end;

    DBPrintf("\n Poly Edge Refs: ");
    end = ReadEach(API_PolygonEdgeRefComponent, body.polygonEdgeRefCount, [&](Int32, const API_3DComponentRecord& r) {
        parts.references.Push(r.edgeRef.edgeRef);
        DBPrintf("%d ", r.edgeRef.edgeRef);
        return true;
    });
    if (end != BodyEnd::Whole)
        return end;

    DBPrintf("\n Poly Refs:\n");
    return ReadEach(API_PolygonComponent, body.polygonCount, [&](Int32 i, const API_3DComponentRecord& r) {
        const API_3DPolygonComponent& polygon = r.polygon;
        return BuildPolygon(parts, i, polygon.normalIndex, polygon.firstEdgeRef, polygon.lastEdgeRef, parts.polygons);
    });
}

}  // namespace

KV_Element3D::KV_Element3D(const API_Guid& guid_) : guid(guid_) { ReadFromHost(); }

KV_Element3D::KV_Element3D(const KV_Element3D& other) : KV_I3DTransformable(other), guid(other.guid)
{
    ReadFromHost();
}

KV_Element3D& KV_Element3D::operator=(const KV_Element3D& other)
{
    if (this == &other)
        return *this;
    guid = other.guid;
    bodies = other.bodies;
    return *this;
}

void KV_Element3D::ReadFromHost()
{
    bodies.Clear();

    API_ElementHeader header;
    std::memset(&header, 0, sizeof header);
    header.guid = guid.ToApiGuid();
    API_3DInfoRecord info;
    std::memset(&info, 0, sizeof info);
    const GSErrCode infoErr = HostGet3DInfo(header, &info);
    if (infoErr != NoError) {
        DBPrintf("%s", GetAPIErrorName(infoErr));
        return;
    }

    API_3DComponentRecord record;
    for (Int64 b = info.firstBody; b <= info.lastBody; ++b) {
        const GSErrCode bodyErr = RequestComponent(record, API_BodyComponent, static_cast<Int32>(b));
        if (bodyErr == APIERR_DELETED)
            continue;
        if (bodyErr != NoError)
            break;

        const API_3DBodyComponent body = record.body;
        BodyParts parts;
        const BodyEnd end = ReadBodyParts(body, parts);
        bodies.Push(KV_Body3D(parts.vertices, parts.edges, parts.polygons, parts.normals, body.transformation));
        if (end == BodyEnd::StopAfter)
            break;
    }
}

const GS::Array<KV_Body3D>& KV_Element3D::GetBodies() const { return bodies; }
const GS::Guid& KV_Element3D::GetGuid() const { return guid; }

GS::Array<KV_ContourPolygon> KV_Element3D::GetContoursOnPlane(const KV_Plane3D& plane) const
{
    GS::Array<KV_ContourPolygon> result;
    for (const KV_Body3D& body : bodies)
        result.Append(body.GetContoursOnPlane(plane));
    return result;
}

GS::Array<KV_Polygon3D_with_Openings> KV_Element3D::GetPolygonsOnPlane(const KV_Plane3D& plane) const
{
    GS::Array<KV_Polygon3D_with_Openings> result;
    for (const KV_Body3D& body : bodies)
        result.Append(body.GetPolygonsOnPlane(plane));
    return result;
}

void KV_Element3D::Transform(const KV_Matrix4x4& m)
{
    for (KV_Body3D& body : bodies)
        body.Transform(m);
}

void KV_Element3D::Translate(double dx, double dy, double dz)
{
    for (KV_Body3D& body : bodies)
        body.Translate(dx, dy, dz);
}

void KV_Element3D::RotateX(double angle)
{
    for (KV_Body3D& body : bodies)
        body.RotateX(angle);
}

void KV_Element3D::RotateY(double angle)
{
    for (KV_Body3D& body : bodies)
        body.RotateY(angle);
}

void KV_Element3D::RotateZ(double angle)
{
    for (KV_Body3D& body : bodies)
        body.RotateZ(angle);
}

void KV_Element3D::FlattenOntoPlane(const double (&a)[3], const double (&b)[3], const double (&origin)[3])
{
    for (KV_Body3D& body : bodies)
        body.FlattenOntoPlane(a, b, origin);
}
