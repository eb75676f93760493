// The palette's entries, its following of the selection and its button clicks.
#include "palette/OrnavoPalette.hpp"

#include <exception>

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Selection.hpp"
#include "DG/Icon.hpp"
#include "GS/Array.hpp"
#include "GS/DebugPrint.hpp"
#include "GS/Handle.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/Messages.hpp"
#include "operation/TileCommand.hpp"
#include "operation/TileLibrary.hpp"

namespace {

// Builds the four entries, keeps the Wall and Slab buttons in step with the host's selection and
// turns clicks into commands. An entry's index in the entries vector is its identity throughout:
// the constructor derives icon, caption and first place from it, a click is traced back to it, and
// the list of disabled buttons stores it. The first places are provisional, since PanelOpened and
// PanelResized leave the arrangement to Relayout. SaveDisabledEntries has to run before the items
// are disabled, RestoreDisabledEntries after they are enabled.
constexpr Int16 PaletteWidth = 120;
constexpr Int16 PaletteHeight = 180;
// An entry is 47 pixels high, its 16-pixel lower caption starting 31 below its top, and 2 more
// make the gap, so the entries start at 0, 49, 98 and 147.
constexpr Int16 EntrySpacing = 49;  // between the entries' first places, one under the other
constexpr int EntryCount = 4;

GSResModule OwnResModule()
{
    GSResModule module = InvalidResModule;
    HostGetOwnResModule(&module);
    return module;
}

void SetEnabled(DG::ItemBase& item, bool enabled)
{
    if (enabled)
        item.Enable();
    else
        item.Disable();
}

// Switches group suspension on for the command and back to what it was. When the state cannot be
// read, off (the host's usual state) is restored: a suspension left on would silently change how
// the user's later edits treat groups.
class GroupSuspension {
public:
    GroupSuspension()
    {
        bool on = false;
        // Read before suspension is switched on, or the destructor would restore true and leave it
        // on.
        saved_ = HostIsSuspendGroupsOn(&on) == NoError && on;
        HostSetSuspendGroups(true);
    }
    ~GroupSuspension() { HostSetSuspendGroups(saved_); }
    GroupSuspension(const GroupSuspension&) = delete;
    GroupSuspension& operator=(const GroupSuspension&) = delete;

private:
    bool saved_;
};

}  // namespace

OrnavoPalette::OrnavoPalette()
    : DG::Palette(DG::Point(0, 0), PaletteWidth, PaletteHeight, PaletteGuid, DG::HVGrow, DG::Close, DG::TopCaption,
                  DG::NormalFrame, DG::NoSpecialFeatures)
{
    SetTitle(GS::UniString("KavrinOrnavo"));
    Attach(static_cast<DG::PanelObserver&>(*this));
    const GSResModule module = OwnResModule();
    for (int i = 0; i < EntryCount; ++i) {
        GS::UniString label;
        HostGetResourceString(PaletteButtonStringList, i + 1, module, &label);
        AddEntry(0, static_cast<Int16>(EntrySpacing * i), static_cast<Int16>(PaletteIconBaseId + i), label,
                 i == TextureFolderEntry);
    }
    // Comes after the loop because it indexes the Wall and Slab entries, which start disabled; a
    // wall selected before the palette was made enables its button here.
    UpdateFromSelection();
}

OrnavoPalette::~OrnavoPalette() { Detach(static_cast<DG::PanelObserver&>(*this)); }

// Both captions get the same label, as an arrangement shows at most one of them. Appending fixes
// the entry's index, so the calls have to follow the order of EntryIndex.
void OrnavoPalette::AddEntry(Int16 x, Int16 y, Int16 iconId, const GS::UniString& label, bool enabled)
{
    PaletteEntry entry;
    entry.iconButton = std::make_shared<DG::IconButton>(*this, DG::Rect(static_cast<Int16>(x + 11), y, 30, 30),
                                                        DG::BevelButton, DG::NoItemFrame);
    entry.iconButton->SetIcon(DG::Icon(OwnResModule(), iconId));
    SetEnabled(*entry.iconButton, enabled);
    entry.iconButton->Attach(static_cast<DG::ButtonItemObserver&>(*this));

    entry.leftText = std::make_shared<DG::LeftText>(
        *this, DG::Rect(static_cast<Int16>(x + 44), static_cast<Int16>(y + 8), 52, 16), DG::NoItemFrame, DG::VTop,
        DG::EndTruncate);
    entry.leftText->SetText(label);
    entry.leftText->SetFontSize(0);

    entry.centerText = std::make_shared<DG::CenterText>(*this, DG::Rect(x, static_cast<Int16>(y + 31), 52, 16),
                                                        DG::NoItemFrame, DG::VTop, DG::EndTruncate);
    entry.centerText->SetText(label);
    entry.centerText->SetFontSize(0);

    entries.push_back(std::move(entry));
}

void OrnavoPalette::UpdateFromSelection()
{
    // Zeroed so that a query that fails without filling it leaves a null marquee, not an
    // indeterminate handle, for the release below.
    API_SelectionInfo info = {};
    GS::Array<API_Neig> selected;
    const GSErrCode err = HostGetSelection(&info, &selected, true, true, 0);
    // The marquee polygon is ours to release, also after a failure.
    BMKillHandle(&info.marquee);
    // APIERR_NOSEL means an empty selection and goes on with both flags false, which disables both
    // buttons.
    if (err != NoError && err != APIERR_NOSEL) {
        ShowAlert(MsgNoElementSelected);
        return;
    }
    bool wallSelected = false;
    bool slabSelected = false;
    if (err == NoError) {
        for (const API_Neig& neig : selected) {
            API_ElementRecord element = {};
            element.header.guid = neig.guid;
            if (HostGetElement(&element, 0) != NoError)
                continue;
            wallSelected = wallSelected || element.header.type == API_WallID;
            slabSelected = slabSelected || element.header.type == API_SlabID;
        }
    }
    SetEnabled(*entries[WallEntry].iconButton, wallSelected);
    SetEnabled(*entries[SlabEntry].iconButton, slabSelected);
}

// The dialog library's notifications come from the host's window code: nothing may be thrown back
// into it.
void OrnavoPalette::ButtonClicked(const DG::ButtonClickEvent& ev)
{
    try {
        OnButtonClicked(ev);
    } catch (const std::exception& e) {
        DBPrintf("Ornavo palette: a button's command failed: %s\n", e.what());
    } catch (...) {
        DBPrintf("Ornavo palette: a button's command failed\n");
    }
}

void OrnavoPalette::OnButtonClicked(const DG::ButtonClickEvent& ev)
{
    const DG::ButtonItem* source = ev.GetSource();
    if (source == nullptr)
        return;
    int index = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].iconButton->GetId() == source->GetId()) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0)
        return;
    // Lives until the function returns or throws, so it covers the whole command, and its
    // destructor has run before ButtonClicked logs an exception.
    const GroupSuspension suspension;
    if (index == TextureFolderEntry) {
        ChooseTextureFolderCommand();
        return;
    }
    // The selected elements' types decide what the command tiles, whichever of the three was clicked.
    HostRunUndoableCommand(GS::UniString("Ornavo API Function"), []() -> GSErrCode {
        TileCommand();
        return NoError;
    });
}

// Closing only hides the palette, so PaletteMessageShow can bring the same object back. During
// destruction GetOrnavoPalette already gives null and the request is ignored.
void OrnavoPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool*)
{
    if (OrnavoPalette* palette = GetOrnavoPalette())
        palette->Hide();
}

void OrnavoPalette::PanelOpened(const DG::PanelOpenEvent&) { Relayout(); }

void OrnavoPalette::PanelResized(const DG::PanelResizeEvent&) { Relayout(); }

// With only a slab selected this stores 0 and 2, Wall and Roof. Called after DisableItems, it
// would store the disabled state of the modal phase instead of the one before it.
void OrnavoPalette::SaveDisabledEntries()
{
    disabledEntries.clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].iconButton->IsEnabled())
            disabledEntries.push_back(static_cast<int>(i));
}

// Only disables, so it relies on EnableItems having run just before; buttons not in the list are
// left as they are.
void OrnavoPalette::RestoreDisabledEntries()
{
    for (int i : disabledEntries)
        if (i >= 0 && static_cast<std::size_t>(i) < entries.size())
            entries[static_cast<std::size_t>(i)].iconButton->Disable();
}
