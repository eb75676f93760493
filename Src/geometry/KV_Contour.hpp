// The plain contour types that carry polygon outlines between the parts of the add-on.
#pragma once

#include "GS/Array.hpp"
#include "geometry/KV_Vertex3D.hpp"

// One ring of a polygon, in model units. Every contour passed between components is closed (its last
// point repeats its first); only the contours kept inside a KV_Polygon3D are open.
using KV_Contour = GS::Array<KV_Vertex3D>;

// One polygon with holes: the outer contour first, then its holes.
using KV_ContourPolygon = GS::Array<KV_Contour>;
