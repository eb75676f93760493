// DGAlert: the dialog library's message box. The host's user answers it (in the simulated host, the
// scripted user). Host thread only.
#pragma once

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace DG {

// Alert kinds (the icon the box shows).
enum AlertType : Int16 {
    DG_INFORMATION = -1,
    DG_WARNING = -2,
    DG_ERROR = -3,
};

}  // namespace DG

// Shows an alert with a title, a main text, a second text (may be empty) and up to three buttons
// (an empty caption means no such button; with no caption at all the box shows "OK"). Returns the
// number of the chosen button (1 the first), or 0 when the user closed the box without choosing.
Int16 DGAlert(Int16 type, const GS::UniString& title, const GS::UniString& text1, const GS::UniString& text2,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3);
