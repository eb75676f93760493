// The add-on's own version, held as the decimal texts that the About dialog shows and that the
// update check turns into numbers.
#pragma once

constexpr const char* AddOnVersionMajorText = "3";
constexpr const char* AddOnVersionMinorText = "8";
constexpr const char* AddOnVersionPatchText = "0";
