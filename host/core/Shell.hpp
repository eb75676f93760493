// The host's shell state as the add-on sets it: whether it stays loaded, its menus and their
// handlers, its palettes, group suspension, and the main window handle it is given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ACAPI/MenuCommand.hpp"
#include "ACAPI/Palette.hpp"
#include "ACAPI/Window.hpp"
#include "GS/Types.hpp"

namespace host {

struct RegisteredMenu {
    Int32 menuResId = 0;
    Int32 promptResId = 0;
    UInt32 position = 0;  // API_MenuPosition
    API_MenuCommandProc handler = nullptr;
};

class Shell {
public:
    bool keepInMemory = false;
    bool suspendGroups = false;
    Int16 currentStory = 0;  // the story shown in the plan window

    // The open project, as the project-info request tells it (UTF-8).
    bool untitled = true;
    bool shared = false;
    std::string projectName = "Untitled";
    std::string projectPath;  // the project file; empty while untitled
    std::string serverName;   // of a shared project

    // What the dialog library told the host about palettes, in order: "created {guid}", "shown
    // {guid}", "hidden {guid}", "destroyed {guid}".
    std::vector<std::string> paletteLog;

    // false when a menu of that string list is registered already.
    bool RegisterMenu(Int32 menuResId, Int32 promptResId, UInt32 position);
    // false when no menu of that string list is registered.
    bool InstallMenuHandler(Int32 menuResId, API_MenuCommandProc handler);
    const RegisteredMenu* Menu(Int32 menuResId) const;
    const std::vector<RegisteredMenu>& Menus() const { return menus_; }

    // false when a palette of that reference id is registered already.
    bool RegisterPalette(const API_PaletteRegistration& registration);
    bool UnregisterPalette(UInt32 referenceId);
    const API_PaletteRegistration* Palette(UInt32 referenceId) const;
    const std::map<UInt32, API_PaletteRegistration>& Palettes() const { return palettes_; }

    // An opaque value, never dereferenced: the host's main window.
    API_WindowHandle MainWindow() const { return const_cast<Shell*>(this); }

    void Clear();

private:
    std::vector<RegisteredMenu> menus_;
    std::map<UInt32, API_PaletteRegistration> palettes_;
};

}  // namespace host
