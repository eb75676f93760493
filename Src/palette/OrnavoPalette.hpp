// The add-on's floating palette: four icon buttons with captions (Wall, Slab, Roof, Texture folder)
// in a grid that fits the client area. Wall, Slab and Roof run the tile command as one undoable step
// with the host's group suspension on; Texture folder lets the user choose the texture folder. The
// Wall and Slab buttons follow the selection; Roof is never enabled. At most one palette exists; the
// host drives it through PaletteControlCallback.
//
// Host thread only: the dialog library's notifications, the host's palette messages and the
// selection-change handler come one at a time.
#pragma once

#include <memory>
#include <vector>

#include "DG/ButtonItem.hpp"
#include "DG/IconButton.hpp"
#include "DG/Palette.hpp"
#include "DG/PanelObserver.hpp"
#include "DG/StaticText.hpp"
#include "GS/Guid.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// The palette's guid, under which the host keeps its place and size (parsed from its braced text
// when the add-on is loaded), and the reference id it is registered with: the sum, modulo 2^32, of
// the guid's 16 bytes read as four little-endian 32-bit words.
extern const GS::Guid PaletteGuid;
extern const UInt32 PaletteReferenceId;

// The sum, modulo 2^32, of the four little-endian 32-bit words of the guid's bytes.
UInt32 ComputePaletteReferenceId(const GS::Guid& guid);

constexpr Int32 PaletteButtonStringList = 201;  // "Wall", "Slab", "Roof", "Texture folder": entry i is string i + 1
constexpr Int16 PaletteIconBaseId = 32610;       // entry i shows icon PaletteIconBaseId + i

// The palette control messages of the host (the reference id's palette).
enum PaletteControlMessage : Int32 {
    PaletteMessageClose = 1,         // hide, then destroy
    PaletteMessageHide = 2,
    PaletteMessageShow = 3,
    PaletteMessageDisableItems = 4,  // a modal state of the host begins
    PaletteMessageEnableItems = 5,   // it ends
    PaletteMessageOpen = 6,          // make if needed, then show
    PaletteMessageIsVisible = 7,     // param points to a bool
};

// One button of the palette with its two captions; it owns the three items (released centre text
// first, then left text, then the button).
struct PaletteEntry {
    std::shared_ptr<DG::IconButton> iconButton;
    std::shared_ptr<DG::LeftText> leftText;      // the caption beside the icon
    std::shared_ptr<DG::CenterText> centerText;  // the caption under the icon
};

class OrnavoPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    enum EntryIndex : int { WallEntry = 0, SlabEntry = 1, RoofEntry = 2, TextureFolderEntry = 3 };

    OrnavoPalette();
    ~OrnavoPalette() override;
    OrnavoPalette(const OrnavoPalette&) = delete;
    OrnavoPalette& operator=(const OrnavoPalette&) = delete;

    // Enables the Wall button while a wall is selected and the Slab button while a slab is; a failed
    // selection query shows message MsgNoElementSelected and changes nothing.
    void UpdateFromSelection();

    // Runs the command of the clicked entry; a button that is no entry's does nothing.
    void OnButtonClicked(const DG::ButtonClickEvent& ev);

    void SaveDisabledEntries();
    void RestoreDisabledEntries();

    // Arranges the entries for the current client size, then redraws the items.
    void Relayout();

    // Read access for the host's tests and records.
    const std::vector<PaletteEntry>& Entries() const { return entries; }
    const std::vector<int>& DisabledEntries() const { return disabledEntries; }

private:
    // DG::PanelObserver
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelOpened(const DG::PanelOpenEvent& ev) override;
    void PanelResized(const DG::PanelResizeEvent& ev) override;
    // DG::ButtonItemObserver: the dialog library's name for the click; passes it to OnButtonClicked.
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;

    void AddEntry(Int16 x, Int16 y, Int16 iconId, const GS::UniString& label, bool enabled);

    bool LayoutIconBesideText();
    bool LayoutIconAboveText();
    void LayoutIconsOnly();
    void PlaceEntries(Int16 columns, Int16 rows, Int16 cellWidth, Int16 cellHeight, bool iconAbove, bool withLeftText,
                      Int16 offsetX, Int16 offsetY);
    void PlaceEntry(Int16 x, Int16 y, int index, bool iconAbove, bool withLeftText, Int16 cellWidth);

    void ShowLeftTexts();
    void HideLeftTexts();
    void ShowCenterTexts();
    void HideCenterTexts();

    std::vector<PaletteEntry> entries;  // index 0 Wall, 1 Slab, 2 Roof, 3 Texture folder; fixed after construction
    std::vector<int> disabledEntries;   // entries whose button was disabled at the last disable-items message
};

// The one palette: made (not shown) when there is none, with event processing begun and a minimum
// client size of 40 x 40.
void CreateOrnavoPalette();
void DestroyOrnavoPalette();
// The palette, or null when none exists.
OrnavoPalette* GetOrnavoPalette();

// The host's palette control callback (registered for PaletteReferenceId). Other reference ids and
// messages do nothing. Always 0.
GSErrCode PaletteControlCallback(Int32 referenceId, Int32 message, void* param);
