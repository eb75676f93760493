// The elements of the host's project model as plain values: stories, walls, openings, slabs,
// objects, roofs and columns. Lengths in metres, angles in radians, plan coordinates (x, y) in the
// project's frame. An element's identity (its guid and creation order) is kept by the Project.
#pragma once

#include <any>
#include <cstdint>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"
#include "model/HostPolygon.hpp"
#include "model/Vec.hpp"

namespace host {

constexpr double kRightAngle = 1.57079632679489661923;

enum class ElementType : std::uint8_t { Wall, Opening, Slab, Object, Roof, Column };

const char* ElementTypeName(ElementType type);

// A story: its index (the ground floor is 0; basements below 0) and its level (elevation of its floor).
struct Story {
    Int16 index = 0;
    double level = 0.0;
    std::string name;
};

// A wall on its reference line. Unflipped, face 1 lies left of the reference line (looking from
// begin to end) at `faceDistance` and face 0 right of it at `thickness - faceDistance`; flipped
// mirrors this. The bottom lies `baseOffset` above the level of `story`.
struct Wall {
    Vec2 begin;
    Vec2 end;
    double thickness = 0.3;      // > 0
    double faceDistance = 0.15;  // of face 1 from the reference line, in [0, thickness]
    bool flipped = false;
    double height = 3.0;         // > 0
    double baseOffset = 0.0;
    Int16 story = 0;
    // Angle between the base plane and face 1 (first) or face 0 (second), measured inside the wall,
    // in (0, pi): a right angle for a vertical face; equal first and opposite second lean the wall
    // as a skewed prism.
    double firstSlantAngle = kRightAngle;
    double secondSlantAngle = kRightAngle;
    // Signed central angle of a curved reference line, positive counter-clockwise from begin to
    // end; 0 for a straight wall. |arcAngle| < 2 pi.
    double arcAngle = 0.0;
};

enum class OpeningKind : std::uint8_t { Window, Door };

// A window or a door in its owner wall. Its jambs are perpendicular to the wall's reference line.
struct Opening {
    GS::Guid owner;              // the wall
    OpeningKind kind = OpeningKind::Window;
    double position = 0.0;       // distance along the reference line from the wall's begin to the opening's centre
    double width = 1.0;          // > 0, along the reference line
    double height = 1.2;         // > 0
    double sillHeight = 0.9;     // above the wall's bottom; 0 for a door (an opening at 0 makes a notch)
};

// A slab: a plan polygon in the host's form and its top `level + topOffset` above its story's level;
// the body reaches `thickness` below the top.
struct Slab {
    HostPolygon polygon;
    double level = 0.0;
    double topOffset = 0.0;
    double thickness = 0.2;      // > 0
    Int16 story = 0;
};

// A library-part placement. `parameters` is the slot of the library layer: whatever it stores
// there (for example a shared pointer to its parameter list) is copied with the element and never
// read by the model. `optionBytes` are one-byte options of the object record and its header, kept by
// position for the record layer (slot 0: the header's option, slot 1: the object's own option).
struct ObjectElement {
    Int32 libIndex = 0;
    double a = 1.0;
    double b = 1.0;
    Vec2 position;
    double angle = 0.0;
    double level = 0.0;          // above the story's level
    Int16 story = 0;
    std::any parameters;
    std::array<std::uint8_t, 4> optionBytes{};
};

// A pitched roof plate: its plan outline (distinct points, no closing repeat), rising at `pitch`
// to the left of the pivot line (looking from its begin to its end). The plate's underside passes
// through the pivot line `level` above the story's level; `thickness` is measured square to the plate.
struct Roof {
    std::vector<Vec2> outline;
    Vec2 pivotBegin;
    Vec2 pivotEnd;
    double pitch = 0.5;          // in [0, pi/2)
    double thickness = 0.25;     // > 0
    double level = 3.0;
    Int16 story = 0;
};

// A rectangular column, centred on `position`, turned by `angle`.
struct Column {
    Vec2 position;
    double width = 0.4;          // > 0, along the column's x axis
    double depth = 0.4;          // > 0, along its y axis
    double angle = 0.0;
    double height = 3.0;         // > 0
    double baseOffset = 0.0;
    Int16 story = 0;
};

using ElementData = std::variant<Wall, Opening, Slab, ObjectElement, Roof, Column>;

ElementType TypeOf(const ElementData& data);
// The story an element stands on; an opening stands on its wall's story (not known here: -32768).
Int16 StoryOf(const ElementData& data);

// An element as the project holds it: immutable once made; a change makes a new one.
struct Element {
    GS::Guid guid;
    UInt64 order = 0;            // creation order; smaller was made first
    ElementData data;

    ElementType Type() const { return TypeOf(data); }
    template <class T> const T* As() const { return std::get_if<T>(&data); }
};

}  // namespace host
