/*
 * Turns element values into closed solids by feeding faces to a BodyBuilder. Slabs, roofs and
 * columns share one prism maker that takes plan rings and two height functions, while straight
 * walls are assembled from end cuts and placed openings, and curved walls from chords.
 * Neighbouring faces join only where they ask for exactly the same coordinates, so a shared corner
 * must come from the same expression everywhere. The Validate functions return a message or an
 * empty string; the makers do not call them and rely on valid values.
 */
#include "model/BodyMaker.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace host {

namespace {

constexpr double kPier = 1e-3;        // m of wall kept between an opening and an end, the top or another opening
constexpr double kNotchSill = 1e-4;   // an opening whose sill is lower reaches the bottom

struct WallSection {
    WallOffsets o;
    double z0 = 0.0;
    double z1 = 0.0;
    // Lateral offset of the left or right face at height z; exact at the bottom and the top so that
    // every vertex there is computed from the same numbers.
    double W(bool left, double z) const
    {
        const double b = left ? o.leftBottom : o.rightBottom;
        const double t = left ? o.leftTop : o.rightTop;
        if (z == z0)
            return b;
        if (z == z1)
            return t;
        // With offsets 0.15 at the bottom and 0.35 at the top of a wall from z 0 to 3, z = 1.5
        // gives 0.25.
        return b + (t - b) * (z - z0) / (z1 - z0);
    }
};

WallSection SectionOf(const Wall& wall, double storyLevel)
{
    WallSection s;
    s.o = WallFaceOffsets(wall);
    s.z0 = storyLevel + wall.baseOffset;
    s.z1 = s.z0 + wall.height;
    return s;
}

Body MakeCurvedWallBody(const Wall& wall, const WallSection& sec)
{
    BodyBuilder b;
    const WallArc arc = CurvedFrame(wall);
    const int n = ArcChordCount(wall.arcAngle);
    // Station k runs from 0 to n, so n chords have n + 1 stations. Adjacent chords call this with
    // the same k and so get the same handle.
    auto q = [&](int k, bool left, double z) {
        return b.Vertex(Lift(arc.At(double(k) / n, sec.W(left, z)), z));
    };
    const double z0 = sec.z0, z1 = sec.z1;
    for (int k = 0; k < n; ++k) {
        // Taken at the middle of the chord: with n = 8, chord 2 is sampled at 0.3125. Face uses
        // the direction just for its sign, so the exact angle does not matter.
        const Vec2 leftward = LeftNormal(arc.Tangent((k + 0.5) / n));
        for (bool left : {true, false})
            b.Face({q(k, left, z0), q(k + 1, left, z0), q(k + 1, left, z1), q(k, left, z1)}, {},
                   Lift(left ? leftward : -leftward, 0.0));
    }
    for (double z : {z0, z1}) {
        // Bottom and top are one polygon each, out along the left face and back along the right:
        // four chords give ten corners.
        std::vector<Int32> loop;
        for (int k = 0; k <= n; ++k)
            loop.push_back(q(k, true, z));
        for (int k = n; k >= 0; --k)
            loop.push_back(q(k, false, z));
        b.Face(loop, {}, {0.0, 0.0, z == z0 ? -1.0 : 1.0});
    }
    b.Face({q(0, true, z0), q(0, false, z0), q(0, false, z1), q(0, true, z1)}, {}, Lift(-arc.Tangent(0.0), 0.0));
    b.Face({q(n, true, z0), q(n, false, z0), q(n, false, z1), q(n, true, z1)}, {}, Lift(arc.Tangent(1.0), 0.0));
    return b.Finish();
}

// A vertical prism over plan rings (ring 0 the outer one) between two height functions.
Body MakePrism(std::vector<std::vector<Vec2>> rings, const std::function<double(Vec2)>& bottom,
               const std::function<double(Vec2)>& top)
{
    BodyBuilder b;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        // Ring 0 has to run counter-clockwise and the holes clockwise; the comparison catches a
        // wrong direction in either case. Face could turn the caps by itself, but the outward
        // directions of the sides below are derived from this order.
        const bool ccw = SignedArea(rings[k]) > 0.0;
        if (ccw != (k == 0))
            std::reverse(rings[k].begin(), rings[k].end());
    }
    // The height functions are evaluated again for every use of a point, so they must give the
    // same result each time; otherwise caps and sides would not share vertices.
    auto lower = [&](Vec2 p) { return b.Vertex(Lift(p, bottom(p))); };
    auto upper = [&](Vec2 p) { return b.Vertex(Lift(p, top(p))); };
    for (bool isTop : {true, false}) {
        std::vector<Int32> outer;
        std::vector<std::vector<Int32>> holes;
        for (std::size_t k = 0; k < rings.size(); ++k) {
            std::vector<Int32> loop;
            for (Vec2 p : rings[k])
                loop.push_back(isTop ? upper(p) : lower(p));
            if (k == 0)
                outer = std::move(loop);
            else
                holes.push_back(std::move(loop));
        }
        b.Face(outer, holes, {0.0, 0.0, isTop ? 1.0 : -1.0});
    }
    // The material lies left of every ring as oriented above, so each side faces right of its edge.
    for (const auto& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
            // For an edge of ring 0 from (0, 0) to (4, 0), d is (4, 0) and the outward direction
            // (0, -4), away from the material. Its length is irrelevant.
            const Vec2 d = q - p;
            b.Face({lower(p), lower(q), upper(q), upper(p)}, {}, {d.y, -d.x, 0.0});
        }
    return b.Finish();
}

}  // namespace

std::vector<OpeningCut> PlaceOpenings(const Wall& wall, const WallRelation& rel, double storyLevel,
                                      const std::vector<const Opening*>& openings)
{
    std::vector<OpeningCut> cuts;
    if (IsCurved(wall))
        return cuts;
    const WallFrame f = StraightFrame(wall);
    const WallSection sec = SectionOf(wall, storyLevel);
    // The usable range is what the bottom and top edges of both faces have in common: the latest
    // begin and the earliest end. If a mitre makes them begin at 0.0 and 0.3, lo becomes 0.3, and
    // 0.301 with the pier added.
    double lo = -1e300, hi = 1e300;
    for (bool left : {true, false})
        for (double z : {sec.z0, sec.z1}) {
            lo = std::max(lo, CutParameter(f, rel.atBegin.cut, sec.W(left, z)));
            hi = std::min(hi, CutParameter(f, rel.atEnd.cut, sec.W(left, z)));
        }
    lo += kPier;
    hi -= kPier;
    for (const Opening* op : openings) {
        OpeningCut c;
        // Each side is clipped on its own, so a narrowed opening loses its centre: position 1.0
        // and width 0.9 give 0.55 to 1.45, and a lo of 0.701 leaves 0.701 to 1.45.
        c.from = std::max(lo, op->position - op->width / 2.0);
        c.to = std::min(hi, op->position + op->width / 2.0);
        c.notch = op->kind == OpeningKind::Door || op->sillHeight < kNotchSill;
        // A notch takes exactly z0, which makes its lower corners the same vertices as those of
        // the wall's bottom.
        c.bottom = c.notch ? sec.z0 : sec.z0 + op->sillHeight;
        // In a wall 2.0 high, a sill of 0.9 and a height of 1.2 would reach 2.1; the cut stops at
        // 1.999 above z0, so the top face is never broken.
        c.top = std::min(sec.z0 + op->sillHeight + op->height, sec.z1 - kPier);
        // Also catches openings wholly outside the range, whose clipped width is negative.
        if (c.to - c.from < kPier || c.top - c.bottom < kPier)
            continue;
        // Cuts clash only when they are too close both along the wall and in height, so one window
        // may stand above another. At equal height, 1.0 to 2.0 and 2.0005 to 3.0 clash, since
        // 2.0005 < 2.001. The cut accepted earlier stays.
        const bool clash = std::any_of(cuts.begin(), cuts.end(), [&](const OpeningCut& e) {
            return c.from < e.to + kPier && e.from < c.to + kPier && c.bottom < e.top + kPier &&
                   e.bottom < c.top + kPier;
        });
        if (!clash)
            cuts.push_back(c);
    }
    return cuts;
}

Body MakeWallBody(const Wall& wall, const WallRelation& rel, double storyLevel,
                  const std::vector<const Opening*>& openings)
{
    const WallSection sec = SectionOf(wall, storyLevel);
    if (IsCurved(wall))
        return MakeCurvedWallBody(wall, sec);

    const WallFrame f = StraightFrame(wall);
    std::vector<OpeningCut> cuts = PlaceOpenings(wall, rel, storyLevel, openings);
    // The cuts arrive in creation order, but the outline and the bottom pieces below walk the
    // notches from begin to end. All notches start at z0, so the clash test has already kept them
    // apart along the wall.
    std::sort(cuts.begin(), cuts.end(), [](const OpeningCut& a, const OpeningCut& b) { return a.from < b.from; });

    BodyBuilder b;
    const double z0 = sec.z0, z1 = sec.z1;
    // The end cuts are evaluated separately for each face and height, because a mitred or slanted
    // wall has a different length along each of its long edges.
    auto sBegin = [&](bool left, double z) { return CutParameter(f, rel.atBegin.cut, sec.W(left, z)); };
    auto sEnd = [&](bool left, double z) { return CutParameter(f, rel.atEnd.cut, sec.W(left, z)); };
    auto p = [&](double s, bool left, double z) { return b.Vertex(Lift(f.At(s, sec.W(left, z)), z)); };
    const Vec3 along = Lift(f.u, 0.0);

    // The two long faces: the outline runs along the bottom, round every notch, then back along the top.
    for (bool left : {true, false}) {
        std::vector<Int32> outer{p(sBegin(left, z0), left, z0)};
        std::vector<std::vector<Int32>> holes;
        for (const OpeningCut& c : cuts) {
            if (c.notch) {
                // Up one jamb, across the head and down the other: each notch adds four corners,
                // so a wall with one door has an eight-cornered outline.
                for (Int32 v : {p(c.from, left, z0), p(c.from, left, c.top), p(c.to, left, c.top), p(c.to, left, z0)})
                    outer.push_back(v);
            } else {
                holes.push_back({p(c.from, left, c.bottom), p(c.to, left, c.bottom), p(c.to, left, c.top),
                                 p(c.from, left, c.top)});
            }
        }
        for (Int32 v : {p(sEnd(left, z0), left, z0), p(sEnd(left, z1), left, z1), p(sBegin(left, z1), left, z1)})
            outer.push_back(v);
        b.Face(outer, holes, Lift(left ? f.n : -f.n, 0.0));
    }
    // The bottom, in pieces between the notches.
    {
        // The two starts can differ only in the first piece, where the end cut may be skewed;
        // after a notch both continue from its square jamb. With square ends, a door from 1.0 to
        // 1.9 in a 5 m wall leaves the pieces 0 to 1.0 and 1.9 to 5.
        double fromL = sBegin(true, z0), fromR = sBegin(false, z0);
        for (const OpeningCut& c : cuts) {
            if (!c.notch)
                continue;
            b.Face({p(fromL, true, z0), p(c.from, true, z0), p(c.from, false, z0), p(fromR, false, z0)}, {}, {0, 0, -1});
            fromL = fromR = c.to;
        }
        b.Face({p(fromL, true, z0), p(sEnd(true, z0), true, z0), p(sEnd(false, z0), false, z0), p(fromR, false, z0)}, {},
               {0, 0, -1});
    }
    b.Face({p(sBegin(true, z1), true, z1), p(sEnd(true, z1), true, z1), p(sEnd(false, z1), false, z1),
            p(sBegin(false, z1), false, z1)},
           {}, {0, 0, 1});
    b.Face({p(sBegin(true, z0), true, z0), p(sBegin(false, z0), false, z0), p(sBegin(false, z1), false, z1),
            p(sBegin(true, z1), true, z1)},
           {}, -along);
    b.Face({p(sEnd(true, z0), true, z0), p(sEnd(false, z0), false, z0), p(sEnd(false, z1), false, z1),
            p(sEnd(true, z1), true, z1)},
           {}, along);
    // Reveals: jambs square to the reference line, the head, and the sill of a window.
    for (const OpeningCut& c : cuts) {
        // Outward means away from the material, so reveals face into the opening: the jamb at
        // c.from looks along the wall and the one at c.to looks back.
        b.Face({p(c.from, true, c.bottom), p(c.from, true, c.top), p(c.from, false, c.top), p(c.from, false, c.bottom)},
               {}, along);
        b.Face({p(c.to, true, c.bottom), p(c.to, true, c.top), p(c.to, false, c.top), p(c.to, false, c.bottom)}, {},
               -along);
        b.Face({p(c.from, true, c.top), p(c.to, true, c.top), p(c.to, false, c.top), p(c.from, false, c.top)}, {},
               {0, 0, -1});
        // A notch is open below, and the bottom pieces leave the same gap.
        if (!c.notch)
            b.Face({p(c.from, true, c.bottom), p(c.to, true, c.bottom), p(c.to, false, c.bottom),
                    p(c.from, false, c.bottom)},
                   {}, {0, 0, 1});
    }
    return b.Finish();
}

Body MakeSlabBody(const Slab& slab, double storyLevel)
{
    // Story level 3.0, level 0, top offset 0.05 and thickness 0.2 give a slab from 2.85 to 3.05.
    const double top = storyLevel + slab.level + slab.topOffset;
    const double bottom = top - slab.thickness;
    // MakePrism treats ring 0 as the outer one, so the faceted polygon has to list its outer
    // contour first.
    return MakePrism(FacetHostPolygon(slab.polygon), [bottom](Vec2) { return bottom; }, [top](Vec2) { return top; });
}

Body MakeRoofBody(const Roof& roof, double storyLevel)
{
    const Vec2 u = Normalized(roof.pivotEnd - roof.pivotBegin);
    const double base = storyLevel + roof.level;
    const double rise = std::tan(roof.pitch);
    // Thickness is measured square to the plate, so it grows when taken vertically: 0.25 at a
    // pitch of 0.5 rad becomes about 0.285.
    const double depth = roof.thickness / std::cos(roof.pitch);  // the plate's vertical depth
    // With u of unit length, the cross product is the signed distance from the pivot line,
    // positive on its left. At 0.5 rad a point 2 m to the left lies about 1.09 above base, and one
    // to the right lies below it.
    auto under = [=](Vec2 p) { return base + rise * Cross(u, p - roof.pivotBegin); };
    return MakePrism({roof.outline}, under, [=](Vec2 p) { return under(p) + depth; });
}

Body MakeColumnBody(const Column& column, double storyLevel)
{
    const double z0 = storyLevel + column.baseOffset, z1 = z0 + column.height;
    const double hw = column.width / 2.0, hd = column.depth / 2.0;
    std::vector<Vec2> ring;
    // Corners are turned about the column's own centre first and moved to its position afterwards.
    for (Vec2 c : {Vec2{-hw, -hd}, Vec2{hw, -hd}, Vec2{hw, hd}, Vec2{-hw, hd}})
        ring.push_back(column.position + Rotated(c, column.angle));
    return MakePrism({ring}, [z0](Vec2) { return z0; }, [z1](Vec2) { return z1; });
}

std::string ValidateSlab(const Slab& slab)
{
    // The negated comparison also rejects NaN, which a plain "<= 0.0" would let through.
    if (!(slab.thickness > 0.0) || !std::isfinite(slab.thickness))
        return "slab thickness must be positive";
    if (!std::isfinite(slab.level) || !std::isfinite(slab.topOffset))
        return "slab levels must be finite";
    return ValidateHostPolygon(slab.polygon);
}

std::string ValidateRoof(const Roof& roof)
{
    if (roof.outline.size() < 3 || std::fabs(SignedArea(roof.outline)) < 1e-9)
        return "roof outline needs three points and an area";
    if (Distance(roof.pivotBegin, roof.pivotEnd) < 1e-3)
        return "roof pivot line is shorter than 1 mm";
    // The limit stays below a right angle, where the tangent and the division by the cosine in
    // MakeRoofBody grow without bound.
    if (!(roof.pitch >= 0.0 && roof.pitch < 1.5))
        return "roof pitch must lie in [0, 1.5) rad";
    if (!(roof.thickness > 0.0) || !std::isfinite(roof.thickness) || !std::isfinite(roof.level))
        return "roof thickness must be positive and its level finite";
    return {};
}

std::string ValidateColumn(const Column& column)
{
    if (!(column.width > 0.0 && column.depth > 0.0 && column.height > 0.0))
        return "column sizes must be positive";
    // One test covers all values, because an infinity or NaN in any term makes the sum non-finite.
    if (!std::isfinite(column.width + column.depth + column.height + column.baseOffset + column.angle +
                       column.position.x + column.position.y))
        return "column values must be finite";
    return {};
}

}  // namespace host
