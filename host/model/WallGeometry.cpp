/*
 * Turns a wall's stored values into the offsets of its two faces and into a straight or circular
 * frame from which points, directions and lengths are measured. IsCurved decides which frame
 * applies, and ReferenceLength and DirectionAt choose by it. The frame functions do no checks of
 * their own, so a wall should pass ValidateWall first. ValidateWall itself derives offsets and arc
 * only after the plain range checks, because both need sound angles and distances.
 */
#include "model/WallGeometry.hpp"

#include <cmath>

namespace host {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinLength = 1e-3;  // a wall shorter than a millimetre is refused
constexpr double kMinTop = 1e-4;     // the narrowest top a slanted wall may keep
}  // namespace

double Face1Offset(const Wall& wall) { return wall.flipped ? -wall.faceDistance : wall.faceDistance; }
double Face0Offset(const Wall& wall)
{
    const double other = wall.thickness - wall.faceDistance;
    return wall.flipped ? other : -other;
}

// Flipping swaps the sides of the faces, and each slant angle goes with its face. With thickness
// 0.3 and faceDistance 0.1 the bottom offsets are +0.1 and -0.2 unflipped, +0.2 and -0.1 flipped.
WallOffsets WallFaceOffsets(const Wall& wall)
{
    WallOffsets o;
    const double f1 = Face1Offset(wall), f0 = Face0Offset(wall);
    const bool face1Left = !wall.flipped;
    o.leftBottom = face1Left ? f1 : f0;
    o.rightBottom = face1Left ? f0 : f1;
    const double leftAngle = face1Left ? wall.firstSlantAngle : wall.secondSlantAngle;
    const double rightAngle = face1Left ? wall.secondSlantAngle : wall.firstSlantAngle;
    // cot of an exact right angle is not exactly 0 in doubles; keep vertical faces exact.
    auto lean = [&](double angle) {
        return std::fabs(angle - kRightAngle) < 1e-12 ? 0.0 : wall.height / std::tan(angle);
    };
    // Inwards means a smaller w on the left and a larger w on the right, hence the opposite signs.
    // An angle above pi/2 has a negative cotangent and widens the top.
    o.leftTop = o.leftBottom - lean(leftAngle);
    o.rightTop = o.rightBottom + lean(rightAngle);
    return o;
}

bool IsCurved(const Wall& wall) { return std::fabs(wall.arcAngle) >= 1e-5; }

WallFrame StraightFrame(const Wall& wall)
{
    WallFrame f;
    f.begin = wall.begin;
    f.length = Distance(wall.begin, wall.end);
    f.u = Normalized(wall.end - wall.begin);
    f.n = LeftNormal(f.u);
    return f;
}

Vec2 WallArc::At(double t, double w) const
{
    const double a = startAngle + sweep * t;
    const double r = radius - side * w;
    return centre + Vec2{r * std::cos(a), r * std::sin(a)};
}

Vec2 WallArc::Tangent(double t) const
{
    const double a = startAngle + sweep * t;
    // The derivative of the angle points counter-clockwise; side turns it round for a clockwise
    // arc, so it follows the travel from begin to end.
    return side * Vec2{-std::sin(a), std::cos(a)};
}

double WallArc::Length() const { return std::fabs(sweep) * radius; }

WallArc CurvedFrame(const Wall& wall)
{
    WallArc arc;
    arc.sweep = wall.arcAngle;
    arc.side = wall.arcAngle > 0.0 ? 1.0 : -1.0;
    const Vec2 mid = 0.5 * (wall.begin + wall.end);
    if (std::fabs(std::fabs(wall.arcAngle) - kPi) < 1e-12) {
        arc.centre = mid;
    } else {
        // The centre lies on the chord's bisector, half the chord times cot(arcAngle / 2) to the
        // left. From (0, 0) to (2, 0) with pi/2, k is 1 and the centre (1, 1).
        const double k = 1.0 / std::tan(wall.arcAngle / 2.0);
        arc.centre = {mid.x - (mid.y - wall.begin.y) * k, mid.y + (mid.x - wall.begin.x) * k};
    }
    const Vec2 r = wall.begin - arc.centre;
    arc.radius = Length(r);
    arc.startAngle = std::atan2(r.y, r.x);
    return arc;
}

double ReferenceLength(const Wall& wall)
{
    return IsCurved(wall) ? CurvedFrame(wall).Length() : Distance(wall.begin, wall.end);
}

Vec2 DirectionAt(const Wall& wall, bool atEnd)
{
    if (IsCurved(wall))
        return CurvedFrame(wall).Tangent(atEnd ? 1.0 : 0.0);
    return Normalized(wall.end - wall.begin);
}

std::string ValidateWall(const Wall& wall)
{
    auto finite = [](double v) { return std::isfinite(v); };
    if (!finite(wall.begin.x) || !finite(wall.begin.y) || !finite(wall.end.x) || !finite(wall.end.y))
        return "wall coordinates must be finite";
    if (Distance(wall.begin, wall.end) < kMinLength)
        return "wall is shorter than 1 mm";
    // Negating the comparison refuses NaN as well, which would slip through a test for <= 0.
    if (!(wall.thickness > 0.0) || !finite(wall.thickness))
        return "wall thickness must be positive";
    if (!(wall.faceDistance >= 0.0 && wall.faceDistance <= wall.thickness))
        return "face distance must lie in [0, thickness]";
    if (!(wall.height > 0.0) || !finite(wall.height))
        return "wall height must be positive";
    if (!finite(wall.baseOffset))
        return "base offset must be finite";
    for (double a : {wall.firstSlantAngle, wall.secondSlantAngle})
        if (!(a > 0.0 && a < kPi))
            return "slant angles must lie in (0, pi)";
    if (!(std::fabs(wall.arcAngle) < 2.0 * kPi))
        return "arc angle must be below 2 pi";
    const WallOffsets o = WallFaceOffsets(wall);
    if (o.leftTop - o.rightTop < kMinTop)
        return "slant angles leave no top";
    if (IsCurved(wall)) {
        // Top offsets are tried too, since a slanted face may lean towards the centre.
        const WallArc arc = CurvedFrame(wall);
        for (double w : {o.leftBottom, o.rightBottom, o.leftTop, o.rightTop})
            if (arc.radius - arc.side * w < kMinTop)
                return "a face of the curved wall has no positive radius";
    }
    return {};
}

}  // namespace host
