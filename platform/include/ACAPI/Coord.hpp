// The host's 2D point and segment, in model units.
#pragma once

struct API_Coord {
    double x;
    double y;
};

// A 2D segment: begin point, then end point.
struct API_Sector {
    API_Coord c1;
    API_Coord c2;
};
