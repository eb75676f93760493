// DG::Driver: the one way the dialog library reaches the host application's user. The host
// installs one driver; the library asks it to answer alerts, modal dialogs and folder dialogs and
// tells it about palettes. With no driver installed every alert answers 0 and every modal or folder
// dialog is cancelled. Host thread only; the driver must outlive its installation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DG/Rect.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"

namespace DG {

class Palette;

// An alert as the user sees it. buttons[i] is the caption of button i + 1; an empty caption is a
// button the box does not have.
struct AlertView {
    Int16 type = 0;
    GS::UniString title;
    GS::UniString text1;
    GS::UniString text2;
    std::vector<GS::UniString> buttons;
};

// One item of an open modal dialog, as its resource made it and with its current text.
struct DialogItemView {
    Int16 item = 0;       // 1-based, in resource order
    std::string kind;     // "button", "text", "picture", ... as the resource names it
    Rect rect;
    GS::UniString text;
};

struct ModalDialogView {
    Int16 dialogId = 0;
    GS::UniString title;
    std::vector<DialogItemView> items;
};

class Driver {
public:
    virtual ~Driver() = default;

    // The chosen button (1 the first), or 0 when the user closed the box. An answer naming a button
    // the alert lacks counts as 0.
    virtual Int16 AnswerAlert(const AlertView& alert) = 0;
    // The item the user clicks next in the open dialog, or std::nullopt when the user cancels it.
    virtual std::optional<Int16> AnswerModalDialog(const ModalDialogView& dialog) = 0;
    // The folder the user confirms, or std::nullopt when the user cancels. shownFirst may be empty.
    virtual std::optional<IO::Location> AnswerFolderDialog(const IO::Location& shownFirst) = 0;

    virtual void PaletteCreated(Palette& palette) = 0;
    virtual void PaletteDestroyed(Palette& palette) = 0;
    virtual void PaletteShown(Palette& palette) = 0;
    virtual void PaletteHidden(Palette& palette) = 0;
};

// Installs driver (nullptr removes it) and returns the one it replaced.
Driver* SetDriver(Driver* driver);
Driver* GetDriver();

}  // namespace DG
