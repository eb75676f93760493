// How an item of a panel looks: its frame, a button's form, a text's alignment, truncation and font.
#pragma once

#include "GS/Types.hpp"

namespace DG {

enum ItemFrameType : Int16 {
    NoItemFrame = 0,
    StaticItemFrame = 1,
    ClientItemFrame = 2,
};

enum ButtonForm : Int16 {
    NormalButton = 0,
    BevelButton = 1,
    RoundedBevelButton = 2,
};

enum VAlignType : Int16 {
    VTop = 0,
    VCenter = 1,
    VBottom = 2,
};

// What a text that does not fit its rectangle loses.
enum Truncation : Int32 {
    NoTruncate = 0,
    EndTruncate = 0x1000,    // its end, replaced by an ellipsis
    MiddleTruncate = 0x2000,
};

// Font size values of texts; 0 is the library's default size.
using FontSize = Int16;

}  // namespace DG
