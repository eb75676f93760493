// One closed body of an element's 3D model, in the host's component form: vertices, edges, polygon
// edge references, polygons and normal vectors, each addressed from 1. Vertices are model
// coordinates (z absolute); the transformation is delivered alongside and never applied to them.
#pragma once

#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "GS/Types.hpp"
#include "model/Vec.hpp"

namespace host {

struct BodyEdge {
    Int32 begin = 0;  // 1-based vertex index
    Int32 end = 0;
};

struct BodyPolygon {
    Int32 normalIndex = 0;   // 1-based into the normals; negative: that normal reversed; never 0
    Int32 firstEdgeRef = 0;  // 1-based inclusive range of the polygon's edge references
    Int32 lastEdgeRef = 0;
};

// Invariants of every body that the model makes: every edge is used by exactly two polygons, once
// from begin to end and once reversed; a polygon's edge references list its outer contour
// (counter-clockwise seen from outside), then for each hole a 0 and the hole (clockwise); the
// polygon's normal points out of the body and is the unit normal of its plane.
struct Body {
    std::vector<Vec3> vertices;
    std::vector<BodyEdge> edges;
    std::vector<Int32> edgeRefs;  // ±edge index (negative: run from end to begin), 0 separates contours
    std::vector<BodyPolygon> polygons;
    std::vector<Vec3> normals;
    std::array<double, 12> transformation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // three rows of four

    Int32 VertexCount() const { return static_cast<Int32>(vertices.size()); }
    Int32 EdgeCount() const { return static_cast<Int32>(edges.size()); }
    Int32 EdgeRefCount() const { return static_cast<Int32>(edgeRefs.size()); }
    Int32 PolygonCount() const { return static_cast<Int32>(polygons.size()); }
    Int32 NormalCount() const { return static_cast<Int32>(normals.size()); }

    // 1-based access as the component queries ask; nullptr when the index is out of range.
    const Vec3* Vertex(Int32 index) const { return At(vertices, index); }
    const BodyEdge* Edge(Int32 index) const { return At(edges, index); }
    const Int32* EdgeRef(Int32 index) const { return At(edgeRefs, index); }
    const BodyPolygon* Polygon(Int32 index) const { return At(polygons, index); }
    const Vec3* Normal(Int32 index) const { return At(normals, index); }

    // The polygon's normal with the sign of its index applied.
    Vec3 PolygonNormal(const BodyPolygon& p) const;
    // The polygon's contours as 1-based vertex indices, each in the polygon's running direction,
    // without a closing repeat; contour 0 is the outer one.
    std::vector<std::vector<Int32>> PolygonContours(const BodyPolygon& p) const;

private:
    template <class T> static const T* At(const std::vector<T>& v, Int32 index)
    {
        return index >= 1 && index <= static_cast<Int32>(v.size()) ? &v[static_cast<std::size_t>(index - 1)] : nullptr;
    }
};

// Builds a closed body from faces given as loops of vertex handles. Vertices are shared by handle,
// edges are made once per vertex pair (the first polygon that uses an edge gives its direction),
// normals are shared, a reversed one by a negative index. Each contour's direction is set from the
// outward direction that the caller knows, so the caller only gives the loops.
class BodyBuilder {
public:
    // A vertex; the same coordinates always give the same handle.
    Int32 Vertex(Vec3 p);
    // A planar face: `outer` and `holes` as loops of handles. The loops are turned so that the outer
    // one runs counter-clockwise seen from the side `outward` points to, the holes the other way.
    // Degenerate loops (no area) are dropped; a face whose outer loop is degenerate is dropped whole.
    void Face(std::vector<Int32> outer, const std::vector<std::vector<Int32>>& holes, Vec3 outward);
    Body Finish();

private:
    Int32 EdgeRef(Int32 a, Int32 b);
    Int32 NormalRef(Vec3 n);

    Body body_;
    std::map<std::tuple<double, double, double>, Int32> vertexIndex_;
    std::map<std::pair<Int32, Int32>, Int32> edgeIndex_;
    std::map<std::tuple<double, double, double>, Int32> normalIndex_;
};

// Newell's normal of a loop of points (not normalised: its length is twice the loop's area).
Vec3 NewellNormal(const std::vector<Vec3>& loop);

}  // namespace host
