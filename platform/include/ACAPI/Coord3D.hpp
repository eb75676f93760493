// The host's 3D point and its 2D and 3D boxes, in model units.
#pragma once

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// An axis-parallel box in plan; min never above max in a box the add-on passes.
struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct API_Box3D {
    double xMin;
    double yMin;
    double zMin;
    double xMax;
    double yMax;
    double zMax;
};
