/*
 * Works out how one wall meets its neighbours and where its ends are cut. ComputeWallRelation
 * first sorts the contacts with each neighbour into the lists and collects those that bear on
 * either end; only then does DecideEnd choose one joint per end. CheckCuts then withdraws cuts
 * that would spoil a straight wall, and Outline draws what remains. Each wall is computed on its
 * own, so two joined walls fit together only because both apply the same rules to the same
 * creation order.
 */
#include "model/WallJoints.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace host {

namespace {

constexpr double kMinPiece = 1e-3;  // m: a cut must leave at least this much of every face
constexpr double kReachFactor = 10.0;  // a cut may move an end by at most this many thicknesses

// Points to the caller's WallInput, which must outlive it. Index 0 of p is the wall's begin, index
// 1 its end.
struct Plan {
    const WallInput* in = nullptr;
    bool curved = false;
    Vec2 p[2];
    WallFrame frame;  // straight walls only
    double length = 0.0;
};

Plan MakePlan(const WallInput& in)
{
    Plan p;
    p.in = &in;
    p.curved = IsCurved(*in.wall);
    p.p[0] = in.wall->begin;
    p.p[1] = in.wall->end;
    p.frame = StraightFrame(*in.wall);
    p.length = ReferenceLength(*in.wall);
    return p;
}

// Direction from the wall's end i into the wall.
Vec2 Into(const Plan& w, int i)
{
    // Travel at the end points out of the wall, so it is reversed there.
    const Vec2 d = DirectionAt(*w.in->wall, i == 1);
    return i == 0 ? d : -d;
}

// Distance along x's reference line when p lies on it strictly between its ends.
std::optional<double> OnInterior(const Plan& x, Vec2 p)
{
    if (x.curved)
        return std::nullopt;
    const Vec2 d = p - x.frame.begin;
    const double s = Dot(d, x.frame.u);
    if (std::fabs(Dot(d, x.frame.n)) > kJointTolerance)
        return std::nullopt;
    // Points within the tolerance of an end are left out, because those contacts count as nodes.
    if (s <= kJointTolerance || s >= x.frame.length - kJointTolerance)
        return std::nullopt;
    return s;
}

// Expects unit vectors, for which the cross product is the sine of their angle; opposite
// directions count as parallel too.
bool Parallel(Vec2 a, Vec2 b) { return std::fabs(Cross(a, b)) < kParallelSine; }

// The face line of wall x at lateral offset w, taken along x's direction at its end j (at a node)
// or along its whole straight reference line (j < 0).
CutLine FaceLine(const Plan& x, int j, double w)
{
    if (j < 0)
        return {x.frame.begin + w * x.frame.n, x.frame.u};
    // For a curved wall this is the tangent at the node, so its curved face is replaced by a
    // straight line there.
    const Vec2 dir = DirectionAt(*x.in->wall, j == 1);
    return {x.p[j] + w * LeftNormal(dir), dir};
}

// Offset of x's face on the side where a wall leaving the contact in direction `into` lies, and of
// the opposite face.
std::pair<double, double> NearAndOuter(const Plan& x, Vec2 xDirection, Vec2 into)
{
    // Offsets are measured to the left of travel, so xDirection must be the direction of travel
    // and not the one into the wall. Only bottom offsets are used: a slanted partner cuts along
    // its foot.
    const WallOffsets o = WallFaceOffsets(*x.in->wall);
    if (Cross(xDirection, into) > 0.0)
        return {o.leftBottom, o.rightBottom};
    return {o.rightBottom, o.leftBottom};
}

struct NodeContact {
    const Plan* other;
    int otherEnd;
};

struct EndContacts {
    std::vector<NodeContact> nodes;
    std::vector<const Plan*> sides;  // walls on whose side this end stops
};

CutLine SquareCut(const Plan& w, int i)
{
    // Perpendicular to travel, which makes the cut of a curved wall run along its radius.
    const Vec2 dir = DirectionAt(*w.in->wall, i == 1);
    return {w.p[i], LeftNormal(dir)};
}

// Ranks the contacts of end i: a wall whose side it meets comes first, then a wall continuing it
// in line, then the first wall at the node that leaves at an angle. With none of these the end
// stays square and untrimmed.
WallEndJoint DecideEnd(const Plan& w, int i, const EndContacts& c)
{
    WallEndJoint joint;
    joint.cut = SquareCut(w, i);
    const Vec2 into = Into(w, i);
    if (!c.sides.empty()) {
        const Plan* x = c.sides.front();  // neighbours come in creation order
        joint.kind = EndJoint::StopsAtSide;
        joint.partner = x->in->guid;
        joint.cut = FaceLine(*x, -1, NearAndOuter(*x, x->frame.u, into).first);
        joint.trimmed = true;
        return joint;
    }
    const NodeContact* first = nullptr;
    for (const NodeContact& n : c.nodes) {
        const Vec2 otherInto = Into(*n.other, n.otherEnd);
        if (Parallel(into, otherInto)) {
            if (Dot(into, otherInto) < 0.0) {
                joint.kind = EndJoint::Continuation;
                joint.partner = n.other->in->guid;
                joint.trimmed = false;
                return joint;
            }
            continue;  // overlapping walls leaving the node the same way decide nothing
        }
        // The search goes on after the first angled wall, since a continuation later in the list
        // still takes precedence.
        if (!first)
            first = &n;
    }
    if (!first)
        return joint;
    const Plan& x = *first->other;
    const Vec2 xDirection = DirectionAt(*x.in->wall, first->otherEnd == 1);
    const auto [nearFace, outerFace] = NearAndOuter(x, xDirection, into);
    // Both walls compare the same two orders and so take opposite roles. Say x starts at the node
    // heading east with face offsets +0.1 and -0.2, and this wall starts there heading north: made
    // first, it begins at s = -0.2, on x's outer face; made later, at s = 0.1.
    const bool madeFirst = w.in->order < x.in->order;
    joint.kind = madeFirst ? EndJoint::RunsThrough : EndJoint::StopsAtFace;
    joint.partner = x.in->guid;
    joint.cut = FaceLine(x, first->otherEnd, madeFirst ? outerFace : nearFace);
    joint.trimmed = true;
    return joint;
}

// Checks that the cuts of a straight wall leave a sound body; falls back to square ends otherwise.
void CheckCuts(const Plan& w, WallEndJoint& begin, WallEndJoint& end, double partnerReach)
{
    const WallOffsets o = WallFaceOffsets(*w.in->wall);
    const double ws[4] = {o.leftBottom, o.rightBottom, o.leftTop, o.rightTop};
    // With thickness 0.3 and a thickest partner of 0.2 an end may move by up to 5 m. This bounds
    // the long spikes that walls meeting at a sharp angle would give.
    const double reach = kReachFactor * (w.in->wall->thickness + partnerReach);
    auto endOk = [&](const WallEndJoint& j, double nominal) {
        // Tested before CutParameter, which divides by this same cross product.
        if (std::fabs(Cross(w.frame.u, j.cut.direction)) < 1e-6)
            return false;
        for (double x : ws)
            if (std::fabs(CutParameter(w.frame, j.cut, x) - nominal) > reach)
                return false;
        return true;
    };
    // Only the cut is reset; kind and partner stay, so the joint is still reported although it no
    // longer shapes the wall.
    auto square = [&](WallEndJoint& j, int i) {
        j.cut = SquareCut(w, i);
        j.trimmed = false;
    };
    if (begin.trimmed && !endOk(begin, 0.0))
        square(begin, 0);
    if (end.trimmed && !endOk(end, w.frame.length))
        square(end, 1);
    // Each cut may pass alone and still cross the other on a short wall, so all four face lines
    // must keep a length of kMinPiece.
    for (double x : ws) {
        if (CutParameter(w.frame, end.cut, x) - CutParameter(w.frame, begin.cut, x) < kMinPiece) {
            square(begin, 0);
            square(end, 1);
            return;
        }
    }
}

HostPolygon Outline(const Plan& w, const WallEndJoint& begin, const WallEndJoint& end)
{
    const Wall& wall = *w.in->wall;
    const WallOffsets o = WallFaceOffsets(wall);
    if (w.curved) {
        const WallArc arc = CurvedFrame(wall);
        ContourInput c;
        // The corners go out along the left face and back along the right one, so edge 2 is
        // travelled against the wall and takes the negated angle.
        c.points = {arc.At(0.0, o.leftBottom), arc.At(1.0, o.leftBottom), arc.At(1.0, o.rightBottom),
                    arc.At(0.0, o.rightBottom)};
        c.arcs = {{0, wall.arcAngle}, {2, -wall.arcAngle}};
        return MakeHostPolygon({c});
    }
    const WallFrame& f = w.frame;
    ContourInput c;
    c.points = {f.At(CutParameter(f, begin.cut, o.leftBottom), o.leftBottom),
                f.At(CutParameter(f, end.cut, o.leftBottom), o.leftBottom),
                f.At(CutParameter(f, end.cut, o.rightBottom), o.rightBottom),
                f.At(CutParameter(f, begin.cut, o.rightBottom), o.rightBottom)};
    return MakeHostPolygon({c});
}

}  // namespace

const char* EndJointName(EndJoint joint)
{
    switch (joint) {
    case EndJoint::Free: return "free";
    case EndJoint::Continuation: return "continuation";
    case EndJoint::RunsThrough: return "runs through";
    case EndJoint::StopsAtFace: return "stops at face";
    case EndJoint::StopsAtSide: return "stops at side";
    }
    return "unknown";
}

double CutParameter(const WallFrame& frame, const CutLine& cut, double w)
{
    // begin + s·u + w·n = cut.point + λ·cut.direction, solved for s.
    const Vec2 d = cut.point - (frame.begin + w * frame.n);
    // Not defined for a cut parallel to the wall, where the divisor is 0. For a cut at right
    // angles the result is the same for each w; for an oblique one it shifts with w.
    return Cross(d, cut.direction) / Cross(frame.u, cut.direction);
}

std::vector<GS::Guid> WallRelation::ConnectedWalls() const
{
    std::vector<GS::Guid> all;
    // A linear search keeps the order of first appearance; a wall found in several lists is named
    // once.
    for (const auto& list : lists)
        for (const WallConnection& c : list)
            if (std::find(all.begin(), all.end(), c.wall) == all.end())
                all.push_back(c.wall);
    return all;
}

// Neighbours must come in creation order, as the first suitable contact at an end decides its
// joint. The wall itself and inputs without a wall are skipped.
WallRelation ComputeWallRelation(const WallInput& self, const std::vector<WallInput>& neighbours)
{
    WallRelation rel;
    const Plan w = MakePlan(self);
    std::vector<Plan> plans;
    plans.reserve(neighbours.size());
    for (const WallInput& n : neighbours)
        if (n.guid != self.guid && n.wall)
            plans.push_back(MakePlan(n));

    // Contacts keep pointers into plans, so plans must not grow from here on.
    EndContacts ends[2];
    double partnerReach = 0.0;
    auto add = [&](int list, const Plan& x, double along) {
        // List numbers start at 1, array indices at 0.
        rel.lists[static_cast<std::size_t>(list - 1)].push_back({x.in->guid, along});
        partnerReach = std::max(partnerReach, x.in->wall->thickness);
    };
    for (const Plan& x : plans) {
        bool nodeW[2] = {false, false}, nodeX[2] = {false, false};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (Distance(w.p[i], x.p[j]) <= kJointTolerance) {
                    nodeW[i] = nodeX[j] = true;
                    ends[i].nodes.push_back({&x, j});
                    add(i == 0 ? kJoinedAtBegin : kJoinedAtEnd, x, i == 0 ? 0.0 : w.length);
                }
        bool touched = nodeW[0] || nodeW[1] || nodeX[0] || nodeX[1];
        const bool parallel = !w.curved && !x.curved && Parallel(w.frame.u, x.frame.u);
        // Contacts at nodes are already recorded above, so walls in line still become
        // continuations.
        if (parallel)
            continue;  // collinear overlaps make no T and no X
        for (int i = 0; i < 2; ++i) {
            if (nodeW[i] || !OnInterior(x, w.p[i]))
                continue;
            if (w.curved || !Parallel(Into(w, i), x.frame.u)) {
                ends[i].sides.push_back(&x);
                add(kStopsAgainstSide, x, i == 0 ? 0.0 : w.length);
                touched = true;
            }
        }
        for (int j = 0; j < 2; ++j) {
            if (nodeX[j])
                continue;
            // Gives nothing when this wall is curved, as OnInterior handles straight walls only.
            if (const auto s = OnInterior(w, x.p[j])) {
                add(kEndsOnSide, x, *s);
                touched = true;
            }
        }
        if (touched || w.curved || x.curved)
            continue;
        // Crossing: the two lines meet between the ends of both.
        const double denom = Cross(w.frame.u, x.frame.u);
        // Solves begin + sw·u = x.begin + sx·x.u; denom is not 0 because parallel walls were
        // skipped. For (0, 0)-(4, 0) and (1, -1)-(1, 2), sw and sx are both 1.
        const Vec2 d = x.frame.begin - w.frame.begin;
        const double sw = Cross(d, x.frame.u) / denom;
        const double sx = Cross(d, w.frame.u) / denom;
        if (sw > kJointTolerance && sw < w.length - kJointTolerance && sx > kJointTolerance &&
            sx < x.length - kJointTolerance)
            add(kCrossing, x, sw);
    }

    rel.atBegin = DecideEnd(w, 0, ends[0]);
    rel.atEnd = DecideEnd(w, 1, ends[1]);
    if (w.curved) {
        // Curved walls keep radial ends.
        rel.atBegin.cut = SquareCut(w, 0);
        rel.atEnd.cut = SquareCut(w, 1);
        rel.atBegin.trimmed = rel.atEnd.trimmed = false;
    } else {
        CheckCuts(w, rel.atBegin, rel.atEnd, partnerReach);
    }
    // Comes last, as the steps above may still replace the cuts.
    rel.outline = Outline(w, rel.atBegin, rel.atEnd);
    return rel;
}

}  // namespace host
