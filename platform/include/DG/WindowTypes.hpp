// How a modeless window of the dialog library looks and may be changed by the user.
#pragma once

#include "GS/Types.hpp"

namespace DG {

// Which sizes the user may change by dragging the window's edges.
enum GrowType : Int16 {
    NoGrow = 0,
    HGrow = 1,   // width only
    VGrow = 2,   // height only
    HVGrow = 3,  // both
};

// Whether the window has a close box; a close request of the user reaches the panel's observers.
enum CloseType : Int16 {
    NoClose = 0,
    Close = 4,
};

enum CaptionType : Int16 {
    TopCaption = 0,
    LeftCaption = 1,
    NoCaption = 2,
};

enum FrameType : Int16 {
    NormalFrame = 0,
    ThickFrame = 1,
    NoFrame = 2,
};

// Bits of extra behaviour; none is modelled beyond being stored.
enum SpecialFeatures : Int32 {
    NoSpecialFeatures = 0,
};

// The position hint of Show that leaves the window where the library last had it.
constexpr Int16 DefaultPosition = -32768;

}  // namespace DG
