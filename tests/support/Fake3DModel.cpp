// The in-memory 3D model that answers the add-on's 3D requests in tests and benchmarks.
#include "support/Fake3DModel.hpp"

#include <cstddef>
#include <cstring>

#include "ACAPI/ElementHeader.hpp"

namespace {

// The test is byte by byte, so a set padding byte counts as well as a set field: a record passes
// when its whole memory was cleared. A size of 0 passes.
bool IsZero(const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Indices are 1-based: a list of 3 accepts 1, 2 and 3, while 0, negative values and 4 fail. Both
// sides are widened to Int64 so that a negative index is not turned into a large unsigned number
// in the comparison.
template <typename T>
bool InRange(Int32 index, const GS::Array<T>& list)
{
    return index >= 1 && static_cast<Int64>(index) <= static_cast<Int64>(list.GetSize());
}

}  // namespace

// On an empty body, an outer ring of 4 points and a hole of 3 give 7 vertices, 7 edges, the
// references 1, 2, 3, 4, 0, 5, 6, 7 and the polygon {1, 1, 8}. Rings are given without a repeated
// closing point, because the last edge leads back to the first vertex by itself.
Int32 FakeBody::AddPolygon(const GS::Array<GS::Array<FakePoint>>& rings, const FakePoint& normal)
{
    normals.Push(normal);
    const Int32 normalIndex = static_cast<Int32>(normals.GetSize());
    // Taken before any reference is pushed, so it names the slot that the first edge of the outer
    // ring will fill.
    const Int32 firstRef = static_cast<Int32>(edgeRefs.GetSize()) + 1;
    bool firstRing = true;
    for (const GS::Array<FakePoint>& ring : rings) {
        // The separator goes in front of each ring but the first, so the range neither begins nor
        // ends with a 0.
        if (!firstRing)
            edgeRefs.Push(0);
        firstRing = false;
        // The vertex count before this ring is its offset: with 4 vertices already stored, the
        // ring's first point gets index 5.
        const Int32 base = static_cast<Int32>(vertices.GetSize());
        const Int32 n = static_cast<Int32>(ring.GetSize());
        for (const FakePoint& p : ring)
            vertices.Push(p);
        for (Int32 i = 0; i < n; ++i) {
            // The modulo closes the ring: with base 0 and n 4, the last round (i = 3) stores the
            // edge 4 to 1. An empty ring skips the loop, so n is never 0 here.
            edges.Push(FakeEdge{base + i + 1, base + (i + 1) % n + 1});
            // The size after the push is the 1-based index of the edge just stored. References
            // written here are positive; a test that needs a reversed edge changes the sign
            // afterwards.
            edgeRefs.Push(static_cast<Int32>(edges.GetSize()));
        }
    }
    // The last reference is inclusive. Without rings it is firstRef - 1, which makes an empty
    // range.
    polygons.Push(FakePolygon{normalIndex, firstRef, static_cast<Int32>(edgeRefs.GetSize())});
    return static_cast<Int32>(polygons.GetSize());
}

// A body request carries the body index as its component index too, so the fault stores it in both
// places for FaultFor to match.
void Fake3DModel::FailBody(Int32 bodyIndex, GSErrCode err) { faults_.Push(Fault{bodyIndex, API_BodyComponent, bodyIndex, err}); }

void Fake3DModel::FailComponent(Int32 bodyIndex, API_3DComponentKind kind, Int32 index, GSErrCode err)
{
    faults_.Push(Fault{bodyIndex, kind, index, err});
}

// The entries are static functions, so this object reaches them as the context. ContextOf and
// ContextAs are plain casts: the type stored here and the type read back in the entries must stay
// the same.
void Fake3DModel::Install(ScopedHostTable& table)
{
    table.SetContext(ScopedHostTable::ContextOf(this));
    table.Set<ACAPI::HostOperation::HostGet3DInfo>(&Fake3DModel::Get3DInfo);
    table.Set<ACAPI::HostOperation::HostGet3DComponent>(&Fake3DModel::Get3DComponent);
}

// Requests that were answered with an error count as well, since they are logged before they are
// answered.
Int32 Fake3DModel::CountRequests(API_3DComponentKind kind) const
{
    Int32 count = 0;
    for (const FakeRequest& r : requests)
        if (r.kind == kind)
            ++count;
    return count;
}

// The request is counted and its records are checked before an error is chosen, so refused calls
// leave their trace too. A set infoError wins over an unknown guid.
GSErrCode Fake3DModel::Get3DInfo(API_HostContext context, const API_ElementHeader* elemHead, API_3DInfoRecord* info3D)
{
    Fake3DModel& self = ScopedHostTable::ContextAs<Fake3DModel>(context);
    ++self.infoRequests;
    API_ElementHeader expected;
    // Clearing the whole header, padding included, lets the memcmp below compare raw bytes.
    std::memset(&expected, 0, sizeof expected);
    expected.guid = elemHead->guid;
    if (std::memcmp(&expected, elemHead, sizeof expected) != 0 || !IsZero(info3D, sizeof *info3D))
        ++self.dirtyRecords;
    if (self.infoError != NoError)
        return self.infoError;
    if (elemHead->guid != self.guid)
        return APIERR_BADID;
    if (self.overrideRange) {
        info3D->firstBody = self.rangeFirst;
        info3D->lastBody = self.rangeLast;
    } else {
        // With firstBody 1 and three bodies the range is 1 to 3; without bodies it is 1 to 0,
        // which is empty.
        info3D->firstBody = self.firstBody;
        info3D->lastBody = self.firstBody + static_cast<Int32>(self.bodies.GetSize()) - 1;
    }
    // A successful info request starts a new reading: component requests are refused until a body
    // is asked for again. The old number stays in currentBody_, so it counts only together with
    // haveBody_.
    self.haveBody_ = false;
    return NoError;
}

GSErrCode Fake3DModel::Get3DComponent(API_HostContext context, API_3DComponentRecord* component)
{
    Fake3DModel& self = ScopedHostTable::ContextAs<Fake3DModel>(context);
    // Kind and index are the caller's input; the bytes after them are for the answer and must
    // arrive as zeros.
    const std::size_t head = offsetof(API_3DComponentRecord, index) + sizeof component->index;
    if (!IsZero(reinterpret_cast<const unsigned char*>(component) + head, sizeof *component - head))
        ++self.dirtyRecords;
    // The body becomes current before its request is judged. Even a failed or unknown body
    // therefore replaces the former one, and later component requests refer to it.
    if (component->kind == API_BodyComponent) {
        self.currentBody_ = component->index;
        self.haveBody_ = true;
    }
    self.requests.Push(FakeRequest{component->kind, component->index, self.haveBody_ ? self.currentBody_ : 0});
    // Faults come before the model's own answer, so they also work for indices that the model does
    // not hold.
    const GSErrCode fault = self.FaultFor(self.currentBody_, component->kind, component->index);
    if (self.haveBody_ && fault != NoError)
        return fault;
    const GSErrCode err = self.Answer(*component);
    // An injected APIERR_BADINDEX has already returned above and is not counted as a stray
    // request.
    if (err == APIERR_BADINDEX)
        ++self.strayRequests;
    return err;
}

// The first matching fault wins, so a second one for the same request has no effect.
GSErrCode Fake3DModel::FaultFor(Int32 body, UInt32 kind, Int32 index) const
{
    for (const Fault& f : faults_)
        if (f.body == body && f.kind == kind && f.index == index)
            return f.err;
    return NoError;
}

GSErrCode Fake3DModel::Answer(API_3DComponentRecord& c)
{
    // The subtraction is done in Int64 so that extreme body numbers cannot overflow. With
    // firstBody 5, body 6 is at position 1, the second in the list.
    const Int64 bodyPosition = static_cast<Int64>(currentBody_) - firstBody;
    if (!haveBody_ || bodyPosition < 0 || bodyPosition >= static_cast<Int64>(bodies.GetSize()))
        return APIERR_BADINDEX;
    const FakeBody& body = bodies[static_cast<UInt32>(bodyPosition)];
    const Int32 i = c.index;
    switch (c.kind) {
        // The index needs no InRange check here: it is the current body, whose position was
        // checked above.
        case API_BodyComponent:
            c.body.polygonCount = static_cast<Int32>(body.polygons.GetSize());
            c.body.polygonEdgeRefCount = static_cast<Int32>(body.edgeRefs.GetSize());
            c.body.edgeCount = static_cast<Int32>(body.edges.GetSize());
            c.body.vertexCount = static_cast<Int32>(body.vertices.GetSize());
            c.body.normalCount = static_cast<Int32>(body.normals.GetSize());
            for (int k = 0; k < 12; ++k)
                c.body.transformation[k] = body.transformation[k];
            return NoError;
        case API_PolygonComponent:
            if (!InRange(i, body.polygons))
                return APIERR_BADINDEX;
            c.polygon.normalIndex = body.polygons[static_cast<UInt32>(i - 1)].normalIndex;
            c.polygon.firstEdgeRef = body.polygons[static_cast<UInt32>(i - 1)].firstRef;
            c.polygon.lastEdgeRef = body.polygons[static_cast<UInt32>(i - 1)].lastRef;
            return NoError;
        case API_PolygonEdgeRefComponent:
            if (!InRange(i, body.edgeRefs))
                return APIERR_BADINDEX;
            // A 0 between contours takes up an index of its own and is handed out like any other
            // reference.
            c.edgeRef.edgeRef = body.edgeRefs[static_cast<UInt32>(i - 1)];
            return NoError;
        case API_EdgeComponent:
            if (!InRange(i, body.edges))
                return APIERR_BADINDEX;
            c.edge.beginVertex = body.edges[static_cast<UInt32>(i - 1)].begin;
            c.edge.endVertex = body.edges[static_cast<UInt32>(i - 1)].end;
            return NoError;
        case API_VertexComponent:
            if (!InRange(i, body.vertices))
                return APIERR_BADINDEX;
            c.vertex = API_3DPointComponent{body.vertices[static_cast<UInt32>(i - 1)].x,
                                            body.vertices[static_cast<UInt32>(i - 1)].y,
                                            body.vertices[static_cast<UInt32>(i - 1)].z};
            return NoError;
        case API_NormalComponent:
            if (!InRange(i, body.normals))
                return APIERR_BADINDEX;
            c.normal = API_3DPointComponent{body.normals[static_cast<UInt32>(i - 1)].x,
                                            body.normals[static_cast<UInt32>(i - 1)].y,
                                            body.normals[static_cast<UInt32>(i - 1)].z};
            return NoError;
        // An unknown kind gets the same error as a bad index and so counts as a stray request.
        default:
            return APIERR_BADINDEX;
    }
}
