/*
 * Builds and reads the indexed boundary form of a solid. The builder turns points into shared
 * 1-based handles, and Face turns loops of those handles into signed edge references, a signed
 * normal reference and a polygon record, until Finish hands the body over. Three lookup maps
 * mirror the arrays of the body under construction, so they have to be cleared together with it.
 * The reading half resolves the signs again into normals and vertex contours.
 */
#include "model/Body.hpp"

#include <algorithm>
#include <cmath>

namespace host {

Vec3 Body::PolygonNormal(const BodyPolygon& p) const
{
    // An index outside the normals, 0 included, ends in the zero vector.
    const Vec3* n = Normal(p.normalIndex < 0 ? -p.normalIndex : p.normalIndex);
    if (!n)
        return {};
    return p.normalIndex < 0 ? -*n : *n;
}

std::vector<std::vector<Int32>> Body::PolygonContours(const BodyPolygon& p) const
{
    // Contour 0 exists from the start, so the result is never empty, even for an empty range.
    std::vector<std::vector<Int32>> contours(1);
    for (Int32 k = p.firstEdgeRef; k <= p.lastEdgeRef; ++k) {
        const Int32* ref = EdgeRef(k);
        if (!ref)
            break;
        if (*ref == 0) {
            contours.emplace_back();
            continue;
        }
        const BodyEdge* e = Edge(std::abs(*ref));
        if (!e)
            break;
        // A reference yields just the vertex where its run starts; the next one supplies the end.
        // With edge 5 = {2, 7}, reference 5 gives 2 and -5 gives 7.
        contours.back().push_back(*ref > 0 ? e->begin : e->end);
    }
    return contours;
}

Vec3 NewellNormal(const std::vector<Vec3>& loop)
{
    // The modulo closes the loop. A unit square run counter-clockwise in plan gives (0, 0, 2).
    Vec3 n;
    const std::size_t count = loop.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 a = loop[i], b = loop[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Matching is exact, without tolerance, so faces share a corner only if it was computed to
// identical numbers.
Int32 BodyBuilder::Vertex(Vec3 p)
{
    // -0.0 and 0.0 are one point.
    const auto key = std::make_tuple(p.x + 0.0, p.y + 0.0, p.z + 0.0);
    const auto it = vertexIndex_.find(key);
    if (it != vertexIndex_.end())
        return it->second;
    body_.vertices.push_back(p);
    const Int32 index = body_.VertexCount();
    vertexIndex_.emplace(key, index);
    return index;
}

Int32 BodyBuilder::EdgeRef(Int32 a, Int32 b)
{
    // The ordered key lets both directions find one edge. If EdgeRef(4, 9) made edge 3, EdgeRef(9,
    // 4) returns -3.
    const auto key = std::minmax(a, b);
    const auto it = edgeIndex_.find({key.first, key.second});
    if (it != edgeIndex_.end())
        return body_.edges[static_cast<std::size_t>(it->second - 1)].begin == a ? it->second : -it->second;
    body_.edges.push_back({a, b});
    const Int32 index = body_.EdgeCount();
    edgeIndex_.emplace(std::make_pair(key.first, key.second), index);
    return index;
}

Int32 BodyBuilder::NormalRef(Vec3 n)
{
    // Snap so that normals computed from different loops of one plane are shared.
    auto snap = [](double v) { return std::round(v * 1e12) / 1e12 + 0.0; };
    const auto key = std::make_tuple(snap(n.x), snap(n.y), snap(n.z));
    if (const auto it = normalIndex_.find(key); it != normalIndex_.end())
        return it->second;
    // With (0, 0, 1) stored as normal 2, asking for (0, 0, -1) returns -2 and adds nothing.
    const auto reversed = std::make_tuple(snap(-n.x), snap(-n.y), snap(-n.z));
    if (const auto it = normalIndex_.find(reversed); it != normalIndex_.end())
        return -it->second;
    body_.normals.push_back(n);
    const Int32 index = body_.NormalCount();
    normalIndex_.emplace(key, index);
    return index;
}

void BodyBuilder::Face(std::vector<Int32> outer, const std::vector<std::vector<Int32>>& holes, Vec3 outward)
{
    auto points = [this](const std::vector<Int32>& loop) {
        std::vector<Vec3> pts;
        pts.reserve(loop.size());
        for (Int32 v : loop)
            pts.push_back(body_.vertices[static_cast<std::size_t>(v - 1)]);
        return pts;
    };
    // Loops of fewer than three points or of no area would give a face without a plane.
    auto normalOf = [&](const std::vector<Int32>& loop) { return NewellNormal(points(loop)); };
    constexpr double kMinArea2 = 1e-14;
    if (outer.size() < 3)
        return;
    Vec3 n = normalOf(outer);
    if (Length(n) < kMinArea2)
        return;
    // Loop and normal are turned together so that they stay in agreement; the holes are then
    // compared with this final n.
    if (Dot(n, outward) < 0.0) {
        std::reverse(outer.begin(), outer.end());
        n = -n;
    }
    BodyPolygon polygon;
    polygon.normalIndex = NormalRef(Normalized(n));
    polygon.firstEdgeRef = body_.EdgeRefCount() + 1;
    auto emit = [this](const std::vector<Int32>& loop) {
        for (std::size_t i = 0; i < loop.size(); ++i)
            body_.edgeRefs.push_back(EdgeRef(loop[i], loop[(i + 1) % loop.size()]));
    };
    emit(outer);
    for (std::vector<Int32> hole : holes) {
        if (hole.size() < 3)
            continue;
        const Vec3 h = normalOf(hole);
        if (Length(h) < kMinArea2)
            continue;
        if (Dot(h, n) > 0.0)
            std::reverse(hole.begin(), hole.end());
        // Written only after the hole has passed both tests, so a dropped hole leaves no empty
        // contour.
        body_.edgeRefs.push_back(0);
        emit(hole);
    }
    polygon.lastEdgeRef = body_.EdgeRefCount();
    body_.polygons.push_back(polygon);
}

Body BodyBuilder::Finish()
{
    Body done = std::move(body_);
    // A moved-from body has unspecified contents, so a fresh one is assigned. Handles given out
    // earlier mean nothing afterwards.
    body_ = Body{};
    vertexIndex_.clear();
    edgeIndex_.clear();
    normalIndex_.clear();
    return done;
}

}  // namespace host
