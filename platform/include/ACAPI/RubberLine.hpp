// API_RubberLineRecord: a temporary line that the host draws over the view during a point input.
#pragma once

#include "ACAPI/Coord3D.hpp"
#include "GS/Types.hpp"

enum API_RubberLineKind : Int32 {
    API_RubberLineThin = 1,
    API_RubberLineThick = 2,  // the highlighted form
};

struct API_RubberLineRecord {
    Int32 lineKind;  // API_RubberLineKind
    Int32 reserved;
    API_Coord3D begin;
    API_Coord3D end;
};
