/*
 * Works out which pages lie on a sheet and where, keeping no state between calls. The mode table
 * gives the grid and the sheet's orientation, and a position k numbers the cells in filling order,
 * along the rows or, with orderDown, down the columns. CellAtPosition turns k into a cell and
 * PageOfCell goes back from a cell to a page; they must change together, or a page would be placed
 * in one cell and looked up in another.
 */
#include "viewer/view/sheet_layout.h"

#include <algorithm>
#include <array>

namespace {

struct ModeRow {
    int pagesPerSheet;
    SheetGrid grid; // for mostly portrait pages
    BOOL landscapeSheet;
};

// With mostly landscape pages the rows and columns are exchanged and the
// other orientation is asked for.
constexpr std::array<ModeRow, 6> kModes{{
    {1, {1, 1}, FALSE},
    {2, {1, 2}, TRUE},
    {4, {2, 2}, FALSE},
    {6, {2, 3}, TRUE},
    {8, {2, 4}, TRUE},
    {16, {4, 4}, FALSE},
}};

const ModeRow* FindMode(int pagesPerSheet) {
    for (const ModeRow& mode : kModes)
        if (mode.pagesPerSheet == pagesPerSheet)
            return &mode;
    return nullptr;
}

SheetGrid GridOf(const SheetLayout& layout) {
    return GetSheetGrid(layout.pagesPerSheet, layout.landscapePages);
}

// The offsets above Center would push the page out of its cell.
constexpr int kCenterMargin = 4;

} // namespace

BOOL IsPagesPerSheetMode(int pagesPerSheet) {
    return FindMode(pagesPerSheet) != nullptr;
}

SheetGrid GetSheetGrid(int pagesPerSheet, BOOL landscapePages) {
    const ModeRow* mode = FindMode(pagesPerSheet);
    if (!mode)
        return {};
    if (landscapePages)
        return {mode->grid.cols, mode->grid.rows};
    return mode->grid;
}

// Two portrait pages want a landscape sheet, two landscape pages a portrait one. A value that is
// no mode gives FALSE.
BOOL IsLandscapeSheet(int pagesPerSheet, BOOL landscapePages) {
    const ModeRow* mode = FindMode(pagesPerSheet);
    if (!mode)
        return FALSE;
    return landscapePages ? !mode->landscapeSheet : mode->landscapeSheet;
}

// At 4 a sheet, sheet 3 starts with page 12, or with page 3 when pages repeat. The result is not
// checked against the page count.
int FirstPageOfSheet(const SheetLayout& layout, int sheet) {
    return layout.repeatPages ? sheet : layout.pagesPerSheet * sheet;
}

// In a grid of 2 rows and 3 columns, k = 4 is row 1, column 1 across, but row 0, column 2 down.
CellPosition CellAtPosition(const SheetLayout& layout, int k) {
    const SheetGrid grid = GridOf(layout);
    if (grid.rows <= 0)
        return {};
    if (layout.orderDown)
        return {k % grid.rows, k / grid.rows};
    return {k / grid.cols, k % grid.cols};
}

// In the same grid filled down, row 0, column 2 of sheet 1 is page 6 + 2 * 2 + 0 = 10. A cell
// outside the grid gives -1, but an unfilled cell of the last sheet gives an index past the last
// page.
int PageOfCell(const SheetLayout& layout, int sheet, CellPosition cell) {
    const SheetGrid grid = GridOf(layout);
    if (cell.row < 0 || cell.row >= grid.rows || cell.col < 0 || cell.col >= grid.cols)
        return -1;
    const int first = FirstPageOfSheet(layout, sheet);
    if (layout.repeatPages)
        return first;
    return first +
           (layout.orderDown ? cell.col * grid.rows + cell.row : cell.row * grid.cols + cell.col);
}

// Leaves both outputs untouched on FALSE. A repeated page fills its whole sheet, and its first
// cell stands for it.
BOOL LocatePage(const SheetLayout& layout, int page, int* sheet, CellPosition* cell) {
    if (page < 0 || page >= layout.pageCount || !IsPagesPerSheetMode(layout.pagesPerSheet))
        return FALSE;
    const int n = layout.pagesPerSheet;
    *sheet = layout.repeatPages ? page : page / n;
    *cell = CellAtPosition(layout, layout.repeatPages ? 0 : page % n);
    return TRUE;
}

RECT GetCellRect(const RECT& sheetRect, SheetGrid grid, CellPosition cell) {
    if (grid.rows <= 0 || grid.cols <= 0)
        return {sheetRect.left, sheetRect.top, sheetRect.left, sheetRect.top};
    // Whole-number division leaves a remainder unused at the right and bottom: a width of 100 in 3
    // columns gives cells of 33.
    const LONG cw = (sheetRect.right - sheetRect.left) / grid.cols;
    const LONG ch = (sheetRect.bottom - sheetRect.top) / grid.rows;
    const LONG left = sheetRect.left + cell.col * cw;
    const LONG top = sheetRect.top + cell.row * ch;
    return {left, top, left + cw, top + ch};
}

std::vector<SheetCell> WalkSheetCells(const SheetLayout& layout, const RECT& sheetRect,
                                      int firstPage) {
    const SheetGrid grid = GridOf(layout);
    std::vector<SheetCell> cells;
    for (int k = 0; k < grid.rows * grid.cols; ++k) {
        const int page = layout.repeatPages ? firstPage : firstPage + k;
        // Cells without a page are left out, so the result can be shorter than the grid.
        if (page < 0 || page >= layout.pageCount)
            continue;
        cells.push_back({GetCellRect(sheetRect, grid, CellAtPosition(layout, k)), page});
    }
    return cells;
}

RECT PlacePageInCell(const RECT& cell, int pageWidth, int pageHeight, int marginType) {
    const LONG cw = cell.right - cell.left;
    const LONG ch = cell.bottom - cell.top;
    // A zero page size would divide by zero.
    if (pageWidth <= 0 || pageHeight <= 0 || cw <= 0 || ch <= 0)
        return {cell.left, cell.top, cell.left, cell.top};
    // Fits the width first, then the height if that overflows: a 100 by 200 page in a 300 by 400
    // cell drops from scale 3 to 2 and becomes 200 by 400.
    double scale = static_cast<double>(cw) / pageWidth;
    if (ch < pageHeight * scale)
        scale = static_cast<double>(ch) / pageHeight;
    const LONG w = static_cast<LONG>(pageWidth * scale);
    const LONG h = static_cast<LONG>(pageHeight * scale);
    // The eighth is truncated before it is multiplied.
    const LONG u = (cell.right - (cell.left + w)) / 8;
    const LONG v = (cell.bottom - (cell.top + h)) / 8;
    // Type 0 stays at the top left; type 4 moves by four eighths, half the free space.
    const int k = std::clamp(marginType, 0, kCenterMargin);
    const LONG left = cell.left + k * u;
    const LONG top = cell.top + k * v;
    return {left, top, left + w, top + h};
}
