// DG::Palette: a modeless tool window known to the host by its guid (under which the host keeps its
// place and size). Every live palette of the process is in one registry, so that the host finds an
// add-on's palette by the guid the add-on registered it under. Host thread only.
#pragma once

#include <vector>

#include "DG/ModelessBase.hpp"
#include "DG/Rect.hpp"
#include "DG/WindowTypes.hpp"
#include "GS/Guid.hpp"

namespace DG {

class Palette : public ModelessBase {
public:
    // position: the window's place on the screen; width and height: its client area. The driver
    // (DG/Driver.hpp) learns of the palette when it is made and when it goes.
    Palette(const Point& position, Int16 width, Int16 height, const GS::Guid& guid, GrowType grow, CloseType close,
            CaptionType caption, FrameType frame, SpecialFeatures features);
    ~Palette() override;

    const GS::Guid& GetGuid() const { return guid_; }
    Point GetWindowPosition() const { return position_; }
    CaptionType GetCaptionType() const { return caption_; }
    FrameType GetFrameType() const { return frame_; }
    SpecialFeatures GetSpecialFeatures() const { return features_; }

protected:
    void VisibilityChanged() override;

private:
    GS::Guid guid_;
    Point position_;
    CaptionType caption_;
    FrameType frame_;
    SpecialFeatures features_;
};

// The live palette made with that guid (the one made first when several are); null when none.
Palette* FindPalette(const GS::Guid& guid);
// Every live palette, in the order they were made.
std::vector<Palette*> LivePalettes();

}  // namespace DG
