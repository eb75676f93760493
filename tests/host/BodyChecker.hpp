// Shared checks for the host's 3D bodies: a body is a closed, outward-oriented solid in the
// host's component form. Used by every body test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "model/Body.hpp"

namespace host::test {

// Every index in range; every edge used by exactly two polygons in opposite directions; every
// contour a chained loop of at least three edges; every polygon planar, its normal of unit length
// and equal to Newell's normal of its outer contour, its holes running the other way; and a
// positive enclosed volume.
inline ::testing::AssertionResult IsClosedSolid(const Body& body)
{
    auto fail = [](const std::string& why) { return ::testing::AssertionFailure() << why; };
    if (body.PolygonCount() < 4)
        return fail("fewer than four polygons");
    for (Int32 e = 1; e <= body.EdgeCount(); ++e) {
        const BodyEdge& edge = *body.Edge(e);
        if (!body.Vertex(edge.begin) || !body.Vertex(edge.end) || edge.begin == edge.end)
            return fail("edge " + std::to_string(e) + " has bad vertices");
    }
    std::map<Int32, std::pair<int, int>> uses;  // edge -> (forward, reversed)
    double volume = 0.0;
    for (Int32 pi = 1; pi <= body.PolygonCount(); ++pi) {
        const BodyPolygon& p = *body.Polygon(pi);
        const std::string tag = "polygon " + std::to_string(pi) + ": ";
        if (p.normalIndex == 0 || !body.Normal(std::abs(p.normalIndex)))
            return fail(tag + "bad normal index");
        if (p.firstEdgeRef < 1 || p.lastEdgeRef > body.EdgeRefCount() || p.firstEdgeRef > p.lastEdgeRef)
            return fail(tag + "bad edge reference range");
        // Chain check: each contour's edges follow each other and close.
        std::vector<std::vector<Int32>> contours(1);
        Int32 firstStart = 0, lastEnd = 0;
        for (Int32 k = p.firstEdgeRef; k <= p.lastEdgeRef + 1; ++k) {
            const bool close = k > p.lastEdgeRef || *body.EdgeRef(k) == 0;
            if (close) {
                if (contours.back().size() < 3)
                    return fail(tag + "contour with fewer than three edges");
                if (lastEnd != firstStart)
                    return fail(tag + "contour does not close");
                if (k <= p.lastEdgeRef)
                    contours.emplace_back();
                continue;
            }
            const Int32 ref = *body.EdgeRef(k);
            const BodyEdge* e = body.Edge(std::abs(ref));
            if (!e)
                return fail(tag + "edge reference out of range");
            const Int32 from = ref > 0 ? e->begin : e->end, to = ref > 0 ? e->end : e->begin;
            if (contours.back().empty())
                firstStart = from;
            else if (from != lastEnd)
                return fail(tag + "contour edges do not chain");
            lastEnd = to;
            contours.back().push_back(from);
            (ref > 0 ? uses[std::abs(ref)].first : uses[std::abs(ref)].second)++;
        }
        const Vec3 n = body.PolygonNormal(p);
        if (std::fabs(Length(n) - 1.0) > 1e-9)
            return fail(tag + "normal is not of unit length");
        double area = 0.0;
        const Vec3 origin = *body.Vertex(contours[0][0]);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            std::vector<Vec3> pts;
            for (Int32 v : contours[c]) {
                pts.push_back(*body.Vertex(v));
                if (std::fabs(Dot(pts.back() - origin, n)) > 1e-9)
                    return fail(tag + "not planar");
            }
            const Vec3 newell = NewellNormal(pts);
            const double along = Dot(newell, n);
            if (c == 0 && Dot(Normalized(newell), n) < 1.0 - 1e-9)
                return fail(tag + "normal disagrees with the outer contour's Newell normal");
            if (c > 0 && along >= 0.0)
                return fail(tag + "hole runs the same way as the outer contour");
            area += along / 2.0;
        }
        volume += Dot(n, origin) * area / 3.0;
    }
    for (Int32 e = 1; e <= body.EdgeCount(); ++e) {
        const auto u = uses[e];
        if (u.first != 1 || u.second != 1) {
            std::ostringstream s;
            s << "edge " << e << " used " << u.first << " times forward and " << u.second << " reversed";
            return fail(s.str());
        }
    }
    if (!(volume > 0.0))
        return fail("enclosed volume is not positive: " + std::to_string(volume));
    return ::testing::AssertionSuccess();
}

// The enclosed volume (valid for a closed solid).
inline double Volume(const Body& body)
{
    double volume = 0.0;
    for (const BodyPolygon& p : body.polygons) {
        const Vec3 n = body.PolygonNormal(p);
        const auto contours = body.PolygonContours(p);
        const Vec3 origin = *body.Vertex(contours[0][0]);
        for (const auto& c : contours) {
            std::vector<Vec3> pts;
            for (Int32 v : c)
                pts.push_back(*body.Vertex(v));
            volume += Dot(n, origin) * Dot(NewellNormal(pts), n) / 6.0;
        }
    }
    return volume;
}

// Polygons whose normal is `normal` and whose plane passes through `point`.
inline std::vector<const BodyPolygon*> PolygonsOnPlane(const Body& body, Vec3 normal, Vec3 point)
{
    std::vector<const BodyPolygon*> found;
    for (const BodyPolygon& p : body.polygons) {
        const Vec3 n = body.PolygonNormal(p);
        const Vec3 v = *body.Vertex(body.PolygonContours(p)[0][0]);
        if (Dot(n, normal) > 1.0 - 1e-9 && std::fabs(Dot(v - point, normal)) < 1e-9)
            found.push_back(&p);
    }
    return found;
}

// The points of each contour of a polygon.
inline std::vector<std::vector<Vec3>> ContourPoints(const Body& body, const BodyPolygon& p)
{
    std::vector<std::vector<Vec3>> out;
    for (const auto& c : body.PolygonContours(p)) {
        out.emplace_back();
        for (Int32 v : c)
            out.back().push_back(*body.Vertex(v));
    }
    return out;
}

struct Box {
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
};

inline Box BoundsOf(const std::vector<Vec3>& pts)
{
    Box b;
    for (const Vec3& p : pts) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

}  // namespace host::test
