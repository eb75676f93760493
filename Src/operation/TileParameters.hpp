// Writing values into a tile object's parameter list: a handle of API_AddParType records, counted by
// its size. An entry is found by its whole name, byte for byte (case-sensitive, terminator included);
// every entry with the name is written, and a name the list lacks is skipped without notice. Only
// values are written, never an entry's type. Host thread only; no host call.
#pragma once

#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

// The names of the tile parameters that the tile engine writes.
constexpr const char* TileCoordsParName = "kt_coords";
constexpr const char* TileAnglesParName = "kt_angles";
constexpr const char* TileWallLengthParName = "kt_wall_length";
constexpr const char* TileWallHeightParName = "kt_wall_height";
constexpr const char* TileRefSideParName = "kt_refside";
constexpr const char* TileSameDirectionParName = "kt_bSameDirection";

// Sets the numeric value of every entry named name. Returns the number of entries written (0 for a
// null or empty list).
Int32 WriteNumberParameter(GSHandle params, const char* name, double value);

// Makes every entry named name an array of rows × columns doubles: both dimensions set, its value
// handle resized (made when the entry has none; it belongs to the list) and filled from values, row by
// row. values holds rows·columns doubles (may be null when that is 0). An entry whose handle cannot be
// resized is left as it was. Returns the number of entries written.
Int32 WriteArrayParameter(GSHandle params, const char* name, Int32 rows, Int32 columns, const double* values);

// kt_angles from a connection angle list: ⌊n/2⌋ rows of 2 columns holding the first 2·⌊n/2⌋ values in
// list order (an odd last value is not stored). An empty list writes nothing. Returns the number of
// entries written.
Int32 WriteAnglesParameter(GSHandle params, const GS::Array<double>& angles);
