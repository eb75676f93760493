// The palette's grid fit.
#include "palette/PaletteGrid.hpp"

// Counts how many whole cells, each with its 2-pixel gap, fit across and down, looks for the
// smallest k that holds all entries as k columns or k rows, and then stretches the cells over the
// area. For 4 entries of 85 x 30 in 120 x 180, 1 x 5 cells fit, so the grid becomes 1 column of 4
// rows with cells of 120 x 43.
bool ComputeGridFit(const PaletteGridArea& area, Int16 cellWidth, Int16 cellHeight, PaletteGridFit* fit)
{
    const int n = area.entryCount;
    const int w = area.clientWidth;
    const int h = area.clientHeight;
    const double colsF = static_cast<double>(w) / (cellWidth + 2);
    const double rowsF = static_cast<double>(h) / (cellHeight + 2);
    const int maxCols = static_cast<int>(colsF);
    const int maxRows = static_cast<int>(rowsF);
    const bool fits = maxCols * maxRows >= n;

    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int columns = maxCols;
    int rows = maxRows;
    // Without a fit neither test can pass, as colsF > k implies maxCols >= k, so the full counts
    // stay.
    for (int k = 1; k < n; ++k) {
        if (colsF > k && maxRows * k >= n) {
            columns = k;
            rows = ceilDiv(n, k);
            break;
        }
        if (rowsF > k && maxCols * k >= n) {
            rows = k;
            columns = ceilDiv(n, k);
            break;
        }
        if (k == n / 2) {
            columns = maxCols;
            rows = maxRows;
            break;
        }
    }

    int fittedWidth = cellWidth;
    int fittedHeight = cellHeight;
    if (fits && columns > 0 && rows > 0) {
        fittedWidth = (w - 2 * columns + 2) / columns;
        fittedHeight = (h - 2 * rows + 2) / rows;
    } else if (!fits && columns >= rows) {
        if (rows > 0)
            fittedHeight = (h - 2 * rows + 2) / rows;
    } else if (!fits && columns > 0) {
        fittedWidth = (w - 2 * columns + 2) / columns;
    }
    fit->columns = static_cast<Int16>(columns);
    fit->rows = static_cast<Int16>(rows);
    fit->cellWidth = static_cast<Int16>(fittedWidth);
    fit->cellHeight = static_cast<Int16>(fittedHeight);
    return fits;
}
