// Point input: the record with which the add-on asks the user to click a point, and the callback
// that the host calls while the cursor moves.
#pragma once

#include "ACAPI/Coord3D.hpp"
#include "ACAPI/Neig.hpp"
#include "GS/Types.hpp"

constexpr int API_PromptCapacity = 256;   // UTF-16 code units, terminator included
constexpr int API_CursorFormCount = 8;

// Cursor form values; API_CursorPick is the plain pick cursor.
constexpr UInt32 API_CursorPick = 36;

struct API_GetPointRecord {
    char16_t prompt[API_PromptCapacity];    // in: shown while the host waits, zero-terminated
    bool changeCursorForms;                 // in: true: cursorForms replaces the host's own for this input
    UChar reserved0[3];
    UInt32 cursorForms[API_CursorFormCount];// in: the cursor over each of eight kinds of snap target
    API_Coord3D pos;                        // out: the clicked point, model coordinates
    API_Neig neig;                          // out: the element part under the click, zero when none
};

// Called by the host on its thread, inside the point input, with the cursor's current position.
using API_RubberLineInputProc = void (*)(const API_Coord3D& cursor);
