// TilePolygon: the flat outline of one tile object (one outer ring and its holes) in the tile's own
// frame, as the tile engine hands it to the tile's coordinate parameter; and its two builders, from the
// tile records of a wall face and from a slab's polygon.
#pragma once

#include "ACAPI/Coord.hpp"
#include "ACAPI/ElementExtraData.hpp"
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "tiles/TileRecord.hpp"

// A ring is a list of points whose last point is taken to be joined to its first; no operation here adds
// or removes a closing point. Rings from BuildTilePolygons keep the records' points as they are (each
// ends with a repeat of its first point, running as the record runs); rings from FromHostPolygon have no
// repeat and all run counter-clockwise. Model units; angles in radians, positive counter-clockwise.
//
// A plain value that owns its rings; nothing here calls the host, reports or keeps state between calls.
class TilePolygon {
public:
    using Ring = GS::Array<API_Coord>;

    UInt16 segmentsPerCircle = 64;  // chords per full circle when an arc is split
    Ring outline;
    GS::Array<Ring> holes;  // in order

    void AppendOutlinePoint(const API_Coord& point);
    // Appends a copy of ring as the last hole.
    void AddHole(const Ring& ring);

    // The getters through which the polygon is written out. Indices must be below the counts.
    API_Coord GetOutlinePoint(UInt32 index) const;
    UInt32 GetOutlineCount() const;
    UInt32 GetHoleCount() const;
    UInt32 GetHolePointCount(UInt32 hole) const;
    API_Coord GetHolePoint(UInt32 hole, UInt32 index) const;

    // Half the sum over the closed ring's edges a -> b of (b.y - a.y) * (b.x + a.x): positive when the
    // ring runs counter-clockwise (x right, y up). A repeated closing point adds nothing. 0 for no point.
    static double SignedArea(const Ring& ring);
    // Runs the ring the other way round from the same first point: p0, p(n-1), ..., p1.
    static void Reverse(Ring& ring);

    // Every point of every ring, outline first, moved by (dx, dy).
    void Translate(double dx, double dy);
    // Every point of every ring, outline first, turned about (0, 0).
    void Rotate(double angle);

    // Appends to ring the host polygon's coordinates first, first + 1, ..., end - 1 (the end coordinate,
    // which repeats the contour's first, is not copied). After a coordinate that begins an arc (the first
    // such arc in the list; a flat arc below 1e-5 rad stays a straight edge) the arc's inner points follow,
    // ceil(|angle| / 2 pi * segmentsPerCircle) chords at equal angular steps. coords holds API_Coord
    // numbered from 1, arcs API_PolygonArc (null: none). Coordinate numbers outside the coordinate list
    // end the contour there; an arc whose end lies outside it, or whose angle is not finite, stays straight.
    void AppendContour(GSHandle coords, Int32 first, Int32 end, GSHandle arcs, Ring& ring) const;

    // Refills the polygon from a slab's extra data (coords, contourEnds, arcs; read only): contour 1 becomes
    // the outline and the others holes, arcs are split into chords, the polygon is moved so that coordinate
    // 1 is the origin, and every ring with negative area is reversed, so all run counter-clockwise (holes
    // too). Extra data without a contour leaves the polygon empty.
    void FromHostPolygon(const API_ElementExtraData& extra);
};

// One polygon per record, in record order: the record's first contour (up to and including the first
// point whose status is not TilePointInside) becomes the outline, each further contour a hole, every ring
// with its closing repeat. Points after the last contour end belong to no ring and are dropped; a point
// without a status counts as inside its contour. The records are consumed.
GS::Array<TilePolygon> BuildTilePolygons(GS::Array<TileRecord> records);
