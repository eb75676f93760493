// The palette's three arrangements: captions beside the icons, captions under them, icons only.
// Pixels of the client area; cells are 2 pixels apart.
#include <algorithm>

#include "palette/OrnavoPalette.hpp"
#include "palette/PaletteGrid.hpp"

namespace {

// Arranges the entries for the current client size. Relayout tries the arrangements from the one
// needing the widest cells down to the icons alone; each asks ComputeGridFit with its smallest
// cell, and the captioned ones give up before touching an item, so the next can take over.
// PlaceEntries turns the chosen grid into cell corners, and PlaceEntry moves one entry's items to
// its corner.
constexpr Int16 CellSpacing = 2;

Int16 Min(int a, int b) { return static_cast<Int16>(std::min(a, b)); }

}  // namespace

void OrnavoPalette::Relayout()
{
    if (!LayoutIconBesideText() && !LayoutIconAboveText())
        LayoutIconsOnly();
    RedrawItems();
}

bool OrnavoPalette::LayoutIconBesideText()
{
    PaletteGridFit fit;
    const PaletteGridArea area{GetClientWidth(), GetClientHeight(), static_cast<Int16>(entries.size())};
    if (!ComputeGridFit(area, 85, 30, &fit))
        return false;
    ShowLeftTexts();
    HideCenterTexts();
    // At 120 x 180 the fitted cell is 120 x 43, placed as 120 x 42. The caps stop the cells from
    // spreading in a large palette, and 6 is (42 - 30) / 2, the offset that centres the icon in
    // the tallest cell.
    PlaceEntries(fit.columns, fit.rows, Min(fit.cellWidth, 137), Min(fit.cellHeight, 42), false, true, 0,
                 Min((fit.cellHeight - 30) / 2, 6));
    return true;
}

bool OrnavoPalette::LayoutIconAboveText()
{
    PaletteGridFit fit;
    const PaletteGridArea area{GetClientWidth(), GetClientHeight(), static_cast<Int16>(entries.size())};
    // The smallest cell is the caption's width of 52 by its top at 31 plus its height of 16.
    if (!ComputeGridFit(area, 52, 47, &fit))
        return false;
    ShowCenterTexts();
    HideLeftTexts();
    PlaceEntries(fit.columns, fit.rows, Min(fit.cellWidth, 64), Min(fit.cellHeight, 59), true, false,
                 Min((fit.cellWidth - 52) / 2, 6), Min((fit.cellHeight - 47) / 2, 6));
    return true;
}

// Applied whether or not the grid fits. A single column with a row for every entry and room beside
// the icons keeps the left captions, across the whole client width.
void OrnavoPalette::LayoutIconsOnly()
{
    PaletteGridFit fit;
    const PaletteGridArea area{GetClientWidth(), GetClientHeight(), static_cast<Int16>(entries.size())};
    ComputeGridFit(area, 30, 30, &fit);
    HideLeftTexts();
    HideCenterTexts();
    const Int16 cellHeight = Min(fit.cellHeight, 42);
    const Int16 offsetY = Min((fit.cellHeight - 30) / 2, 6);
    // At 60 x 180 both captioned arrangements fail, yet the 30-pixel cells form 1 column of 4
    // rows: each caption starts at 33 and gets 60 - 31 = 29 pixels.
    if (fit.columns == 1 && fit.rows >= static_cast<Int16>(entries.size()) && GetClientWidth() > 42) {
        ShowLeftTexts();
        PlaceEntries(fit.columns, fit.rows, GetClientWidth(), cellHeight, false, true, 0, offsetY);
        return;
    }
    PlaceEntries(fit.columns, fit.rows, Min(fit.cellWidth, 42), cellHeight, false, false,
                 Min((fit.cellWidth - 30) / 2, 6), offsetY);
}

void OrnavoPalette::PlaceEntries(Int16 columns, Int16 rows, Int16 cellWidth, Int16 cellHeight, bool iconAbove,
                                 bool withLeftText, Int16 offsetX, Int16 offsetY)
{
    int lastIndex = 0;
    if (columns < rows) {
        // Column by column; the vertical offset is not used in this order.
        for (int c = 0; c < columns; ++c) {
            const Int16 x = static_cast<Int16>(c * (cellWidth + CellSpacing) + offsetX);
            for (int r = 0; r < rows; ++r) {
                const Int16 y = static_cast<Int16>(r * (cellHeight + CellSpacing));
                lastIndex = c * rows + r;
                PlaceEntry(x, y, lastIndex, iconAbove, withLeftText, cellWidth);
            }
        }
    } else {
        // Row by row; the horizontal offset is not used in this order.
        for (int r = 0; r < rows; ++r) {
            const Int16 y = static_cast<Int16>(r * (cellHeight + CellSpacing) + offsetY);
            for (int c = 0; c < columns; ++c) {
                const Int16 x = static_cast<Int16>(c * (cellWidth + CellSpacing));
                lastIndex = r * columns + c;
                PlaceEntry(x, y, lastIndex, iconAbove, withLeftText, cellWidth);
            }
        }
    }
    // Entries beyond the last cell are hidden: at 70 x 40 the icons form 2 columns and 1 row,
    // lastIndex is 1, and entries 2 and 3 go. With no columns or no rows nothing is placed, and
    // entry 0's button is left as it was.
    for (std::size_t i = static_cast<std::size_t>(lastIndex) + 1; i < entries.size(); ++i) {
        entries[i].iconButton->Hide();
        entries[i].leftText->Hide();
        entries[i].centerText->Hide();
    }
}

void OrnavoPalette::PlaceEntry(Int16 x, Int16 y, int index, bool iconAbove, bool withLeftText, Int16 cellWidth)
{
    // A grid may have more cells than entries: at 87 x 180 the first arrangement gets 1 column of
    // 5 rows, and the cell with index 4 stays empty.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return;
    PaletteEntry& entry = entries[static_cast<std::size_t>(index)];
    // A smaller client size may have hidden this button before.
    entry.iconButton->Show();
    if (iconAbove) {
        entry.iconButton->SetPosition(static_cast<Int16>(x + 11), y);
        entry.centerText->SetPosition(x, static_cast<Int16>(y + 31));
    } else {
        entry.iconButton->SetPosition(x, y);
        if (withLeftText) {
            entry.leftText->SetPosition(static_cast<Int16>(x + 33), static_cast<Int16>(y + 8));
            entry.leftText->SetWidth(static_cast<Int16>(cellWidth - 31));
        }
    }
}

void OrnavoPalette::ShowLeftTexts()
{
    for (PaletteEntry& e : entries)
        e.leftText->Show();
}

void OrnavoPalette::HideLeftTexts()
{
    for (PaletteEntry& e : entries)
        e.leftText->Hide();
}

void OrnavoPalette::ShowCenterTexts()
{
    for (PaletteEntry& e : entries)
        e.centerText->Show();
}

// Needed when the arrangement changes, since captions shown by the previous one stay visible until
// hidden.
void OrnavoPalette::HideCenterTexts()
{
    for (PaletteEntry& e : entries)
        e.centerText->Hide();
}
