// How pages lie on a sheet: the grid of each pages-per-sheet mode, the paper
// orientation it wants, the cells in page order and where a page sits in its
// cell. The same rules serve the screen and the printer; only the sheet's
// rectangle differs.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <vector>

// The pages-per-sheet modes the commands offer: 1, 2, 4, 6, 8 and 16.
BOOL IsPagesPerSheetMode(int pagesPerSheet);

struct SheetGrid {
    int rows = 0;
    int cols = 0;
};

// The grid of a mode, rows and columns exchanged when most pages are
// landscape; 0 x 0 for a value that is no mode.
SheetGrid GetSheetGrid(int pagesPerSheet, BOOL landscapePages);

// TRUE when the mode asks the printer for landscape paper.
BOOL IsLandscapeSheet(int pagesPerSheet, BOOL landscapePages);

// What the layout reads of the view and of the page list.
struct SheetLayout {
    int pagesPerSheet = 1;       // the view's m_nUpInOneSheet
    BOOL orderDown = FALSE;      // m_bOrderDown: column by column
    BOOL repeatPages = FALSE;    // m_bRepeatPages: every cell shows one page
    BOOL landscapePages = FALSE; // the application's m_bLandscapePages
    int pageCount = 0;           // pages in the page list
};

struct CellPosition {
    int row = 0;
    int col = 0;
};

// The first page of a sheet (it may be beyond the last page).
int FirstPageOfSheet(const SheetLayout& layout, int sheet);

// The cell visited k-th in page order, k from 0 to rows x cols - 1.
CellPosition CellAtPosition(const SheetLayout& layout, int k);

// The page a cell of a sheet shows, or -1 when the cell is outside the grid.
// The result may be beyond the last page: such a cell stays empty.
int PageOfCell(const SheetLayout& layout, int sheet, CellPosition cell);

// The sheet and cell of a page; FALSE when the page is not in the list.
BOOL LocatePage(const SheetLayout& layout, int page, int* sheet, CellPosition* cell);

// A cell of a sheet drawn into sheetRect. Cells are cut by integer division,
// so a remainder of less than one cell stays empty at the right and bottom.
RECT GetCellRect(const RECT& sheetRect, SheetGrid grid, CellPosition cell);

struct SheetCell {
    RECT rect;
    int page;
};

// The cells of a sheet drawn into sheetRect whose first page is firstPage, in
// page order, leaving out cells whose page is beyond the last page.
std::vector<SheetCell> WalkSheetCells(const SheetLayout& layout, const RECT& sheetRect,
                                      int firstPage);

// Where a page of pageWidth x pageHeight is drawn in its cell: fitted with
// its shape kept, then moved into the free space by marginType eighths
// (0 None, 1 Small, 2 Medium, 3 Large, 4 Center). An empty rectangle at the
// cell's corner when the page or the cell has no area.
RECT PlacePageInCell(const RECT& cell, int pageWidth, int pageHeight, int marginType);
