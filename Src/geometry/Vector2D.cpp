/*
 * Answers small questions about points, segments and arcs in the plane, with special cases for
 * input that would otherwise divide by zero or by nearly zero. Segment clipping builds on the
 * perpendicular foot and the point distance, and the parallel test on unit vectors and their cross
 * product. Degenerate input yields a fixed fallback value, and only ArcCenter also signals it
 * through its result.
 */
#include "geometry/Vector2D.hpp"

#include <cmath>

#include "GS/Types.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool ArcCenter(const API_Coord& p1, const API_Coord& p2, double a, API_Coord& center)
{
    if (std::fabs(a) < 1e-5) {
        center = {0.0, 0.0};
        return false;
    }
    const API_Coord mid = {(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5};
    // Near a half circle tan(a/2) grows without bound and changes sign, while the offset from the
    // midpoint shrinks towards zero, so the midpoint is used directly.
    if (std::fabs(std::fabs(a) - kPi) < 1e-4) {
        center = mid;
        return true;
    }
    // The centre lies on the chord's perpendicular bisector, half the chord times cot(a/2) from mid.
    const double k = 1.0 / std::tan(a / 2.0);
    // From (1, 0) to (0, 1) with a = π/2, k is 1 and mid is (0.5, 0.5), which gives the centre (0,
    // 0). A negative a flips the sign of k and puts the centre across the chord, here at (1, 1).
    center = {mid.x - (mid.y - p1.y) * k, mid.y + (mid.x - p1.x) * k};
    return true;
}

API_Sector ClipProjectionOntoSegment(const API_Sector& onto, const API_Sector& other)
{
    const API_Coord& p = onto.c1;
    const API_Coord& q = onto.c2;
    const double length = Distance2D(p, q);

    API_Sector result;
    const API_Coord beginFoot = FootOfPerpendicular(other.c1, onto);
    // With PQ from (0, 0) to (10, 0), a begin point (-2, 3) has its foot at (-2, 0), 12 from Q, so
    // P replaces it; (4, 3) has its foot 6 from Q and keeps (4, 0).
    result.c1 = Distance2D(beginFoot, q) < length ? beginFoot : p;
    const API_Coord endFoot = FootOfPerpendicular(other.c2, onto);
    result.c2 = Distance2D(endFoot, p) < length ? endFoot : q;
    return result;
}

double Dot2D(const API_Coord& a, const API_Coord& b)
{
    return a.x * b.x + a.y * b.y;
}

double DistanceFromLine(double x1, double y1, double x2, double y2, double px, double py)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lineLength = std::sqrt(dx * dx + dy * dy);
    if (!(lineLength > 0.0))
        return Distance2D({x1, y1}, {px, py});
    return std::fabs(dy * px - dx * py + x2 * y1 - y2 * x1) / lineLength;
}

double Distance2D(const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

API_Coord FootOfPerpendicular(const API_Coord& r, const API_Sector& line)
{
    const API_Coord& p = line.c1;
    const API_Coord& q = line.c2;
    // Testing for vertical first keeps the slope's divisor away from zero. It also catches a line
    // whose two points coincide, which gives (p.x, r.y).
    if (std::fabs(q.x - p.x) < 1e-4)
        return {p.x, r.y};
    if (std::fabs(q.y - p.y) < 1e-4)
        return {r.x, q.y};
    // Slope form y = m·x + c; safe here because the line is neither vertical nor horizontal.
    const double m = (q.y - p.y) / (q.x - p.x);
    const double c = p.y - m * p.x;
    const double denominator = m * m + 1.0;
    return {(r.x + m * r.y - m * c) / denominator, (m * m * r.y + m * r.x + c) / denominator};
}

API_Coord RotateAround(const API_Coord& r, const API_Coord& center, double a)
{
    const double dx = r.x - center.x;
    const double dy = r.y - center.y;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    return {center.x + dx * cosA - dy * sinA, center.y + dx * sinA + dy * cosA};
}

API_Coord RotateAroundOrigin(const API_Coord& r, double a)
{
    return RotateAround(r, {0.0, 0.0}, a);
}

API_Coord VectorBetween(const API_Coord& a, const API_Coord& b)
{
    return {b.x - a.x, b.y - a.y};
}

API_Sector ReverseSegment(const API_Sector& s)
{
    return {s.c2, s.c1};
}

double AngleBetween(const API_Coord& a, const API_Coord& b)
{
    const double lengthA = Length2D(a);
    const double lengthB = Length2D(b);
    if (lengthA < 1e-5 || lengthB < 1e-5)
        return 0.0;
    const double cosine = Dot2D(a, b) / (lengthA * lengthB);

    // Cut toward zero to six decimals through a 32-bit integer. A value the integer cannot hold (also
    // NaN) would make the conversion undefined; such a cosine is far outside [-1, 1] and reads as 0.
    const double scaled = cosine * 1000000.0;
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        return 0.0;
    // For vectors 45 degrees apart the cosine 0.70710678 becomes 707106 and then 0.707106, so the
    // angle reads about 0.7853993. A cosine rounded up to 1.0000000000000002 is cut to exactly 1
    // and passes the range check below.
    const double cut = static_cast<double>(static_cast<Int32>(scaled)) / 1000000.0;
    if (cut < -1.0 || cut > 1.0)
        return 0.0;
    return std::acos(cut);
}

double Length2D(const API_Coord& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double Cross2D(const API_Coord& a, const API_Coord& b)
{
    return a.x * b.y - a.y * b.x;
}

bool AreParallel(const API_Coord& a, const API_Coord& b)
{
    const auto isZero = [](const API_Coord& v) {
        return std::fabs(v.x) <= 1e-12 && std::fabs(v.y) <= 1e-12 && v.x * v.x + v.y * v.y <= 1e-24;
    };
    // Zero vectors must be settled here, because UnitVector2D would turn them into (1, 0) and the
    // test would then compare against the x axis.
    if (isZero(a) || isZero(b))
        return true;
    return std::fabs(Cross2D(UnitVector2D(a), UnitVector2D(b))) <= 1e-5;
}

API_Coord UnitVector2D(const API_Coord& v)
{
    const double length = Length2D(v);
    // Very large components can overflow the squared sum to infinity; the finite check sends them
    // to the fallback as well.
    if (std::isfinite(length) && length > 1e-12)
        return {v.x / length, v.y / length};
    return {1.0, 0.0};
}
