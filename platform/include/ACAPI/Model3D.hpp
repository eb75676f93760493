// The host's 3D model records: the body range of an element and one component of a body.
// A body is asked for by its index in the info range; every other component by its 1-based index
// within the body asked for last.
#pragma once

#include "GS/Types.hpp"

struct API_3DInfoRecord {
    Int32 firstBody;  // inclusive range of the element's body indices; empty when firstBody > lastBody
    Int32 lastBody;
    Int32 reserved[6];
};

enum API_3DComponentKind : UInt32 {
    API_BodyComponent = 1,
    API_PolygonComponent = 2,
    API_PolygonEdgeRefComponent = 3,
    API_EdgeComponent = 4,
    API_VertexComponent = 5,
    API_NormalComponent = 6,
};

struct API_3DBodyComponent {
    Int32 polygonCount;
    Int32 polygonEdgeRefCount;
    Int32 edgeCount;
    Int32 vertexCount;
    Int32 normalCount;
    // Three rows of four: a point (x, y, z) maps to (m0·x + m1·y + m2·z + m3, m4·x + ..., m8·x + ...).
    double transformation[12];
};

struct API_3DPolygonComponent {
    Int32 normalIndex;   // 1-based into the body's normals; negative: that normal reversed
    Int32 firstEdgeRef;  // 1-based, inclusive range of the polygon's edge references
    Int32 lastEdgeRef;
};

struct API_3DEdgeRefComponent {
    Int32 edgeRef;  // 1-based edge index; negative: the edge run from end to begin; 0: contour separator
};

struct API_3DEdgeComponent {
    Int32 beginVertex;  // 1-based into the body's vertices
    Int32 endVertex;
};

struct API_3DPointComponent {  // a vertex or a normal vector, in model coordinates
    double x;
    double y;
    double z;
};

struct API_3DComponentRecord {
    UInt32 kind;   // API_3DComponentKind
    Int32 index;   // 1-based
    union {
        API_3DBodyComponent body;
        API_3DPolygonComponent polygon;
        API_3DEdgeRefComponent edgeRef;
        API_3DEdgeComponent edge;
        API_3DPointComponent vertex;
        API_3DPointComponent normal;
    };
};
