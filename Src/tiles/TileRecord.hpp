// TileRecord: one outline of a wall face, ready to become one tile: the outline's points in the face
// frame with a status per point that marks where each contour ends, and the wall's reference data.
#pragma once

#include "ACAPI/Coord.hpp"
#include "GS/Array.hpp"
#include "GS/Guid.hpp"
#include "GS/Types.hpp"

// Status of a point inside a contour, and of the last point of each contour (its repeated first point).
constexpr UInt16 TilePointInside = 1;
constexpr UInt16 TilePointContourEnd = 0xFFFF;

// A plain value: copying copies its lists.
//
// Face frame of points: origin at one end of the wall's reference line at the height of the wall's
// bottom; x runs along the reference line from that end across the wall (seen from outside the face,
// x grows to the viewer's left), z upward. Model units.
struct TileRecord {
    GS::Guid wallGuid;
    API_Coord wallBegin = {0.0, 0.0};  // begin of the wall's reference line, project plan coordinates
    double baseOffset = 0.0;           // the wall's bottom above its story's level
    Int16 storyIndex = 0;
    double directionAngle = 0.0;       // radians: the wall's direction, plus pi for side 1
    bool originAtEnd = false;          // the frame's origin is the reference line's end point
    double wallLength = 0.0;           // reference-line length
    double wallHeight = 0.0;
    // (x, z) per point: the outer contour, then its holes; every contour repeats its first point last.
    GS::Array<API_Coord> points;
    // One per point: TilePointInside, or TilePointContourEnd on each contour's last point.
    GS::Array<UInt16> pointStatus;
};
