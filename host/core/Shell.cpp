// Shell state.
#include "core/Shell.hpp"

namespace host {

// Keeps menus in a vector searched by menuResId and palettes in a map keyed by reference id;
// registering a taken id changes nothing and returns false, and a handler can be installed only
// after its menu is registered.
bool Shell::RegisterMenu(Int32 menuResId, Int32 promptResId, UInt32 position)
{
    if (Menu(menuResId) != nullptr)
        return false;
    menus_.push_back({menuResId, promptResId, position, nullptr});
    return true;
}

bool Shell::InstallMenuHandler(Int32 menuResId, API_MenuCommandProc handler)
{
    for (RegisteredMenu& m : menus_) {
        if (m.menuResId == menuResId) {
            m.handler = handler;
            return true;
        }
    }
    return false;
}

const RegisteredMenu* Shell::Menu(Int32 menuResId) const
{
    // The pointer goes into menus_, so a later RegisterMenu or Clear can leave it dangling.
    for (const RegisteredMenu& m : menus_)
        if (m.menuResId == menuResId)
            return &m;
    return nullptr;
}

bool Shell::RegisterPalette(const API_PaletteRegistration& registration)
{
    return palettes_.emplace(registration.referenceId, registration).second;
}

bool Shell::UnregisterPalette(UInt32 referenceId) { return palettes_.erase(referenceId) != 0; }

const API_PaletteRegistration* Shell::Palette(UInt32 referenceId) const
{
    auto it = palettes_.find(referenceId);
    return it != palettes_.end() ? &it->second : nullptr;
}

void Shell::Clear()
{
    // suspendGroups, currentStory and the project fields keep their values.
    keepInMemory = false;
    menus_.clear();
    palettes_.clear();
    paletteLog.clear();
}

}  // namespace host
