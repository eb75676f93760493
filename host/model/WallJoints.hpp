// How walls meet: the connections of one wall with the walls around it (its five connection lists),
// the joint at each of its ends and the plan outline that the joints give it.
//
// Rules, all on the reference lines with the tolerance kJointTolerance, walls of one story only:
// - Ends that meet (a node). Collinear walls that continue each other keep square ends. At a corner
//   (an L, butt joint) the wall made first runs through to the other wall's outer face; the later
//   one stops at the first one's near face. With several walls at one node, an end is decided by
//   the first-made wall among those not parallel to it.
// - An end on another straight wall's reference line between its ends (a T) stops at that wall's
//   near face, whatever the creation order (the first-made such wall when there are several).
// - Reference lines that cross between the ends of both walls (an X): both keep their full bodies.
// A T takes precedence over a node at the same end, and a node over nothing. Curved walls join at
// their ends (nodes, and their end on a straight wall's side) but keep square (radial) ends.
#pragma once

#include <array>
#include <vector>

#include "GS/Guid.hpp"
#include "model/Elements.hpp"
#include "model/HostPolygon.hpp"
#include "model/WallGeometry.hpp"

namespace host {

constexpr double kJointTolerance = 1e-4;  // m: points this close meet
constexpr double kParallelSine = 1e-5;    // walls whose directions differ by less are parallel

enum class EndJoint : std::uint8_t {
    Free,          // nothing meets this end: square end
    Continuation,  // a collinear wall continues from this end: square end
    RunsThrough,   // corner, this wall made first: it runs to the other wall's outer face
    StopsAtFace,   // corner, this wall made later: it stops at the other wall's near face
    StopsAtSide,   // T: this end meets another wall's side and stops at its near face
};

const char* EndJointName(EndJoint joint);

// A vertical plane through a plan line that bounds a wall's body at one end.
struct CutLine {
    Vec2 point;
    Vec2 direction;  // unit
};

struct WallEndJoint {
    EndJoint kind = EndJoint::Free;
    GS::Guid partner;   // the wall that decides the joint; null for a free end
    CutLine cut;
    bool trimmed = false;  // the cut differs from the square end (false also when a joint's cut was refused as degenerate)
};

// One item of a connection list: the connected wall and where the contact lies on this wall's
// reference line (distance from its begin, m).
struct WallConnection {
    GS::Guid wall;
    double along = 0.0;
};

enum WallConnectionList : int {
    kJoinedAtBegin = 1,     // walls joined at this wall's begin (corners and continuations)
    kJoinedAtEnd = 2,       // walls joined at its end
    kEndsOnSide = 3,        // walls whose end meets this wall's side (T)
    kCrossing = 4,          // walls that cross it (X)
    kStopsAgainstSide = 5,  // walls against whose side one of this wall's ends stops (T)
};

struct WallRelation {
    std::array<std::vector<WallConnection>, 5> lists;  // lists[k - 1] is connection list k; each in creation order
    WallEndJoint atBegin;
    WallEndJoint atEnd;
    // The plan outline at the wall's bottom: 4 corners and the first repeated (begin-left, end-left,
    // end-right, begin-right); a curved wall's long edges are arcs.
    HostPolygon outline;

    const std::vector<WallConnection>& List(int k) const { return lists[static_cast<std::size_t>(k - 1)]; }
    // Every connected wall once, in creation order of first appearance over lists 1 to 5.
    std::vector<GS::Guid> ConnectedWalls() const;
};

// A wall as the joint computation sees it.
struct WallInput {
    GS::Guid guid;
    UInt64 order = 0;
    const Wall* wall = nullptr;
};

// The relation of `self` with `neighbours`: any walls of its story near it, in creation order (those
// that do not touch it are ignored).
WallRelation ComputeWallRelation(const WallInput& self, const std::vector<WallInput>& neighbours);

// Along a straight wall's face line at lateral offset w, the parameter s where the cut plane meets it.
double CutParameter(const WallFrame& frame, const CutLine& cut, double w);

}  // namespace host
