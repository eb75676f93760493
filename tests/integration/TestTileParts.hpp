// The smallest tile library part the host loads that the tile engine accepts: A and B and the six kt_
// parameters in their forms, under the unique id and name a test gives.
#pragma once

#include <string>

namespace testparts {

inline std::string TilePartText(const char* uniqueId, const char* name)
{
    return std::string("uniqueId = ") + uniqueId + "\nname = " + name +
           "\na = 0.5\nb = 0.5\n"
           "param kt_coords number[1][3] = 0 0 0\n"
           "param kt_angles number[1][2] = 0 0\n"
           "param kt_wall_length length = 0\n"
           "param kt_wall_height length = 0\n"
           "param kt_refside number = 0\n"
           "param kt_bSameDirection number = 0\n";
}

}  // namespace testparts
