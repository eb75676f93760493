// The user's actions on an add-on's palette: the host finds the palette that the add-on registered
// (through the registration's guid, in the dialog library's registry of live palettes) and clicks
// its buttons, drags its size or presses its close box. Each action runs the add-on's observers as
// the host runs any add-on code: with this host current, its handles tagged as the add-on's, and an
// exception caught and journalled as a host error.
//
// A button is named by its 0-based index among the palette's buttons (in the order they were made)
// or by its caption: the text of a text item, which labels the last button made before it.
//
// Host thread only.
#pragma once

#include <string>
#include <vector>

#include "DG/ButtonItem.hpp"
#include "DG/Palette.hpp"
#include "GS/Types.hpp"

namespace host {

class Host;

// The live palette of the first palette registered with the host's shell that has one; null when
// there is none.
DG::Palette* FindRegisteredPalette(const Host& host);

struct PaletteButton {
    DG::ButtonItem* button = nullptr;
    std::vector<std::string> captions;  // UTF-8, the texts that label it, in item order
};

// The palette's buttons in the order they were made, with their captions.
std::vector<PaletteButton> PaletteButtons(const DG::Palette& palette);

// Clicks the button with that caption (index < 0) or that index. false with *error when there is no
// such button, or the user cannot press it (hidden, disabled, the palette hidden).
bool UserClickPaletteButton(Host& host, DG::Palette& palette, const std::string& caption, Int32 index,
                            std::string* error);
// Drags the palette's client area to width x height (see DG::UserResizeClient). false with *error
// when the palette refuses it.
bool UserResizePalette(Host& host, DG::Palette& palette, Int16 width, Int16 height, std::string* error);
// Presses the palette's close box. false with *error when it cannot be pressed.
bool UserClosePalette(Host& host, DG::Palette& palette, std::string* error);

}  // namespace host
