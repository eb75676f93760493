/*
 * Turns contours given as plain point lists into the host's coordinate form, checks that form and
 * splits its arcs into chords. Contour k occupies coordinates contourEnds[k - 1] + 1 to
 * contourEnds[k], and both validation and faceting walk the contours that way. Faceting runs one
 * arc cursor through all contours, so it needs the arcs sorted by begIndex; building sorts them
 * and validation tests it. Validation checks structure and arcs before it facets, because faceting
 * indexes the arrays without any range check.
 */
#include "model/HostPolygon.hpp"

#include <cmath>

namespace host {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFlatArc = 1e-5;     // an arc flatter than this is a straight edge
// Also the length up to which an edge counts as having no length.
constexpr double kPointTol = 1e-9;    // closing coordinate equal to the first one

// Even-odd test: counts the edges crossed by a ray from p towards +x. In a square from (0, 0) to
// (4, 4), the point (1, 1) meets only the edge at x = 4, so one toggle leaves it inside.
bool PointInRing(Vec2 p, const std::vector<Vec2>& ring)
{
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = ring[i], b = ring[j];
        // One end counts as above and the other as not above, so a corner at the ray's height is
        // not counted twice when the outline passes through it. Level edges fail the test, which
        // keeps the division below from having a zero divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

}  // namespace

HostPolygon MakeHostPolygon(const std::vector<ContourInput>& contours)
{
    HostPolygon poly;
    poly.coords.push_back(Vec2{});
    poly.contourEnds.push_back(0);
    for (const ContourInput& c : contours) {
        // The unused entry 0 is already there, so the size is the number of the next coordinate.
        // Contours of 4 and 3 points get first = 1 and 6, and contourEnds becomes 0, 5, 9.
        const Int32 first = static_cast<Int32>(poly.coords.size());
        for (const Vec2& p : c.points)
            poly.coords.push_back(p);
        if (!c.points.empty())
            poly.coords.push_back(c.points.front());
        poly.contourEnds.push_back(static_cast<Int32>(poly.coords.size()) - 1);
        const Int32 n = static_cast<Int32>(c.points.size());
        for (const auto& [index, angle] : c.arcs) {
            if (index < 0 || index >= n || std::fabs(angle) < kFlatArc)
                continue;
            // The edge from the last point ends at the closing repeat: in a triangle with first =
            // 1, index 2 gives the arc 3 to 4.
            poly.arcs.push_back({first + index, first + index + 1, angle});
        }
    }
    // Keep arcs ordered by edge, as the host lists them.
    for (std::size_t i = 1; i < poly.arcs.size(); ++i)
        for (std::size_t j = i; j > 0 && poly.arcs[j - 1].begIndex > poly.arcs[j].begIndex; --j)
            std::swap(poly.arcs[j - 1], poly.arcs[j]);
    return poly;
}

std::string ValidateHostPolygon(const HostPolygon& polygon)
{
    const Int32 contours = polygon.ContourCount();
    if (contours < 1)
        return "polygon has no contour";
    if (polygon.contourEnds[0] != 0)
        return "contour ends must start with 0";
    if (polygon.contourEnds.back() != polygon.CoordCount())
        return "last contour end must be the last coordinate";
    for (Int32 k = 1; k <= contours; ++k) {
        const Int32 first = polygon.contourEnds[k - 1] + 1, last = polygon.contourEnds[k];
        // The closing repeat makes last - first the number of distinct points: a triangle on
        // coordinates 1 to 4 gives 3.
        if (last - first < 3)
            return "contour " + std::to_string(k) + " has fewer than three points";
        if (Distance(polygon.coords[first], polygon.coords[last]) > kPointTol)
            return "contour " + std::to_string(k) + " does not repeat its first coordinate";
        for (Int32 i = first; i < last; ++i)
            if (Distance(polygon.coords[i], polygon.coords[i + 1]) <= kPointTol)
                return "contour " + std::to_string(k) + " has an edge of zero length";
    }
    Int32 previous = 0;
    for (const PolygonArc& a : polygon.arcs) {
        if (a.begIndex <= previous)
            return "arcs must be ordered by edge, at most one per edge";
        previous = a.begIndex;
        if (a.endIndex != a.begIndex + 1 || a.begIndex < 1 || a.endIndex > polygon.CoordCount())
            return "arc is not on an edge";
        // An edge from a closing coordinate would lead into the next contour: with ends 0, 5, 9,
        // an arc from 5 to 6 passes the checks above but joins two contours.
        for (Int32 k = 1; k <= contours; ++k)
            if (a.begIndex == polygon.contourEnds[k])
                return "arc begins at a contour's closing coordinate";
        // Written as a negated range so that a NaN angle is refused too.
        if (!(std::fabs(a.arcAngle) >= kFlatArc && std::fabs(a.arcAngle) < 2.0 * kPi))
            return "arc angle out of range";
    }
    const auto rings = FacetHostPolygon(polygon);
    for (std::size_t k = 0; k < rings.size(); ++k)
        if (std::fabs(SignedArea(rings[k])) < 1e-12)
            return "contour " + std::to_string(k + 1) + " has no area";
    for (std::size_t k = 1; k < rings.size(); ++k)
        for (const Vec2& p : rings[k])
            if (!PointInRing(p, rings[0]))
                return "hole " + std::to_string(k) + " is not inside the outer contour";
    return {};
}

// For p1 = (1, 0), p2 = (0, 1) and a quarter turn, mid is (0.5, 0.5) and k is 1, which gives the
// centre (0, 0). The angle must not be 0, where the tangent is 0.
Vec2 ArcCentre(Vec2 p1, Vec2 p2, double angle)
{
    const Vec2 mid = 0.5 * (p1 + p2);
    if (std::fabs(std::fabs(angle) - kPi) < 1e-12)
        return mid;
    // The centre lies on the chord's perpendicular bisector, |chord| / (2 tan(a/2)) from its middle,
    // to the left of p1 -> p2 for 0 < a < pi.
    const double k = 1.0 / std::tan(angle / 2.0);
    return {mid.x - (mid.y - p1.y) * k, mid.y + (mid.x - p1.x) * k};
}

int ArcChordCount(double angle)
{
    // The small subtraction stops rounding noise from adding a chord: a quarter turn gives 16, not
    // 17.
    const int n = static_cast<int>(std::ceil(std::fabs(angle) / (2.0 * kPi) * kArcSegmentsPerCircle - 1e-9));
    return n < 1 ? 1 : n;
}

std::vector<std::vector<Vec2>> FacetHostPolygon(const HostPolygon& polygon)
{
    std::vector<std::vector<Vec2>> rings;
    std::size_t arc = 0;
    for (Int32 k = 1; k <= polygon.ContourCount(); ++k) {
        std::vector<Vec2> ring;
        const Int32 first = polygon.contourEnds[k - 1] + 1, last = polygon.contourEnds[k];
        for (Int32 i = first; i < last; ++i) {
            const Vec2 p = polygon.coords[i];
            ring.push_back(p);
            while (arc < polygon.arcs.size() && polygon.arcs[arc].begIndex < i)
                ++arc;
            if (arc < polygon.arcs.size() && polygon.arcs[arc].begIndex == i) {
                const double a = polygon.arcs[arc].arcAngle;
                const Vec2 c = ArcCentre(p, polygon.coords[i + 1], a);
                const int n = ArcChordCount(a);
                // Both end points are left out, since p is already in the ring and the next edge
                // adds the other. A quarter turn adds 15 points.
                for (int s = 1; s < n; ++s)
                    ring.push_back(c + Rotated(p - c, a * s / n));
            }
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

double SignedArea(const std::vector<Vec2>& ring)
{
    double a = 0.0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = ring[i], q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

}  // namespace host
