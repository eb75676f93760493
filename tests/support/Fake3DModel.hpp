// Fake3DModel: a small in-memory 3D model of one element that answers the add-on's HostGet3DInfo and
// HostGet3DComponent requests, with fault hooks, for tests and benchmarks of the element 3D model.
//
// Bodies are described as the host delivers them: 1-based vertex indices in edges, signed 1-based
// edge references (0 between contours), polygons naming a signed normal index and a reference range.
// Nothing is checked when the data is written, so out-of-range indices are made simply by writing
// them. Install() sets both entries of a ScopedHostTable and passes this object as the host context;
// the object must outlive every request made while it is installed.
#pragma once

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/Model3D.hpp"
#include "GS/Array.hpp"
#include "GS/Types.hpp"
#include "support/ScopedHostTable.hpp"

struct FakePoint {
    double x;
    double y;
    double z;
};

struct FakeEdge {
    Int32 begin;  // 1-based into the body's vertices
    Int32 end;
};

struct FakePolygon {
    Int32 normalIndex;  // 1-based into the body's normals; negative: reversed
    Int32 firstRef;     // 1-based inclusive range of the body's edge references
    Int32 lastRef;
};

struct FakeBody {
    GS::Array<FakePoint> vertices;
    GS::Array<FakeEdge> edges;
    GS::Array<FakePoint> normals;
    GS::Array<Int32> edgeRefs;
    GS::Array<FakePolygon> polygons;
    // Three rows of four, as the host delivers it; the identity by default.
    double transformation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    // Appends one polygon with its own vertices, edges (each stored from one ring point to the next),
    // references and normal: the outer ring, then each hole after a 0 reference. Returns its 1-based
    // polygon index.
    Int32 AddPolygon(const GS::Array<GS::Array<FakePoint>>& rings, const FakePoint& normal);
};

// One component request as the fake received it.
struct FakeRequest {
    UInt32 kind;
    Int32 index;
    Int32 body;  // the body asked for last when the request came (the body itself for kind 1)
};

class Fake3DModel {
public:
    API_Guid guid = {0x12345678, 0x9abc, 0xdef0, 0x11, 0x22, {1, 2, 3, 4, 5, 6}};
    // Bodies 1..n answer body indices firstBody..firstBody + n - 1.
    GS::Array<FakeBody> bodies;
    Int32 firstBody = 1;

    // ---- Fault hooks ----
    // HostGet3DInfo answers this error (and fills nothing) when it is not NoError.
    GSErrCode infoError = NoError;
    // When set, HostGet3DInfo answers this range instead of the one of bodies.
    bool overrideRange = false;
    Int32 rangeFirst = 0;
    Int32 rangeLast = -1;
    // The body request of the given host body index answers err.
    void FailBody(Int32 bodyIndex, GSErrCode err);
    // The request of the given kind and 1-based index within the given body index answers err.
    void FailComponent(Int32 bodyIndex, API_3DComponentKind kind, Int32 index, GSErrCode err);

    // ---- What the add-on did ----
    Int32 infoRequests = 0;
    GS::Array<FakeRequest> requests;
    // Requests whose record was not zero beyond kind and index, and info requests whose header had
    // anything but the guid set or whose info record was not zero.
    Int32 dirtyRecords = 0;
    // Requests outside the model: an unknown body, a kind with no body asked for, an index out of
    // range. The fake answers APIERR_BADINDEX to them.
    Int32 strayRequests = 0;

    // Sets both entries of the table and makes this object its context.
    void Install(ScopedHostTable& table);
    // The number of requests of the given kind.
    Int32 CountRequests(API_3DComponentKind kind) const;

    static GSErrCode Get3DInfo(API_HostContext context, const API_ElementHeader* elemHead, API_3DInfoRecord* info3D);
    static GSErrCode Get3DComponent(API_HostContext context, API_3DComponentRecord* component);

private:
    struct Fault {
        Int32 body;
        UInt32 kind;
        Int32 index;
        GSErrCode err;
    };
    GSErrCode FaultFor(Int32 body, UInt32 kind, Int32 index) const;
    GSErrCode Answer(API_3DComponentRecord& component);

    GS::Array<Fault> faults_;
    Int32 currentBody_ = 0;  // host body index asked for last; 0 before any
    bool haveBody_ = false;
};
