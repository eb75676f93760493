// Palettes and the process's registry of live palettes.
#include "DG/Palette.hpp"

#include <algorithm>

#include "DG/Driver.hpp"

namespace DG {

namespace {

// The list is built at first use, so a palette constructed during static initialisation still
// finds it ready. It holds plain pointers and owns no palette.
std::vector<Palette*>& Registry()
{
    static std::vector<Palette*> palettes;
    return palettes;
}

}  // namespace

Palette::Palette(const Point& position, Int16 width, Int16 height, const GS::Guid& guid, GrowType grow,
                 CloseType close, CaptionType caption, FrameType frame, SpecialFeatures features)
    : ModelessBase(width, height, grow, close),
      guid_(guid),
      position_(position),
      caption_(caption),
      frame_(frame),
      features_(features)
{
    // Registered before the driver is told, so FindPalette already finds the palette inside
    // PaletteCreated.
    Registry().push_back(this);
    if (Driver* driver = GetDriver())
        driver->PaletteCreated(*this);
}

Palette::~Palette()
{
    std::vector<Palette*>& r = Registry();
    // Unregistered first, so FindPalette no longer returns this palette while the driver handles
    // PaletteDestroyed.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (Driver* driver = GetDriver())
        driver->PaletteDestroyed(*this);
}

void Palette::VisibilityChanged()
{
    Driver* driver = GetDriver();
    if (driver == nullptr)
        return;
    if (IsVisible())
        driver->PaletteShown(*this);
    else
        driver->PaletteHidden(*this);
}

Palette* FindPalette(const GS::Guid& guid)
{
    for (Palette* p : Registry())
        if (p->GetGuid() == guid)
            return p;
    return nullptr;
}

// Returns a copy, which stays iterable while palettes come and go, but its pointers do not outlive
// their palettes.
std::vector<Palette*> LivePalettes() { return Registry(); }

}  // namespace DG
