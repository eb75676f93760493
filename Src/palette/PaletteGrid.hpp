// The grid that the palette's entries are arranged in: how many columns and rows of cells of a
// given size fit a client area, with 2 pixels between neighbouring cells. Pixels, 16-bit.
#pragma once

#include "GS/Types.hpp"

// The client area and the number of entries to place in it.
struct PaletteGridArea {
    Int16 clientWidth = 0;
    Int16 clientHeight = 0;
    Int16 entryCount = 0;
};

// The grid chosen for cells of at least cellWidth x cellHeight.
struct PaletteGridFit {
    Int16 columns = 0;
    Int16 rows = 0;
    Int16 cellWidth = 0;   // fitted: the cells with their spacing fill the client width (see below)
    Int16 cellHeight = 0;
};

// Whether enough whole cells fit for every entry. The grid prefers one column of all entries, then
// one row, then an even split, else as many columns and rows as fit. When it fits, the cells are
// widened and heightened to fill the client area; when not, the larger dimension of the grid keeps
// the cell size and only the other one is fitted. All divisions truncate toward zero.
bool ComputeGridFit(const PaletteGridArea& area, Int16 cellWidth, Int16 cellHeight, PaletteGridFit* fit);
