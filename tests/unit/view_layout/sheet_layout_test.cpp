/*
 * Checks the arithmetic that places pages on sheets. GetSheetGrid turns pages per sheet and page
 * orientation into rows and columns, LocatePage and PageOfCell convert between a page and its
 * cell, WalkSheetCells lists the cells with their rectangles, and PlacePageInCell scales a page
 * into one cell. The tests compare these functions with tables of expected values and with one
 * another.
 */
#include "viewer/view/sheet_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// With 2, 6 or 8 per sheet, landscape pages swap rows and columns and so turn the sheet: 6 upright
// pages are 2 x 3 on a landscape sheet, 6 landscape ones 3 x 2 on an upright sheet. With 1, 4 or
// 16 the sheet follows the page's own orientation.
struct ModeCase {
    int n;
    BOOL landscapePages;
    int rows;
    int cols;
    BOOL landscapeSheet;
};

TEST(SheetLayout, GridAndOrientationOfEveryMode) {
    const ModeCase cases[] = {
        {1, FALSE, 1, 1, FALSE}, {1, TRUE, 1, 1, TRUE},    {2, FALSE, 1, 2, TRUE},
        {2, TRUE, 2, 1, FALSE},  {4, FALSE, 2, 2, FALSE},  {4, TRUE, 2, 2, TRUE},
        {6, FALSE, 2, 3, TRUE},  {6, TRUE, 3, 2, FALSE},   {8, FALSE, 2, 4, TRUE},
        {8, TRUE, 4, 2, FALSE},  {16, FALSE, 4, 4, FALSE}, {16, TRUE, 4, 4, TRUE},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.n << " per sheet, landscape pages " << c.landscapePages);
        EXPECT_TRUE(IsPagesPerSheetMode(c.n));
        const SheetGrid grid = GetSheetGrid(c.n, c.landscapePages);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.cols, c.cols);
        EXPECT_EQ(IsLandscapeSheet(c.n, c.landscapePages), c.landscapeSheet);
    }
    for (int n : {-1, 0, 3, 5, 9, 32}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(IsPagesPerSheetMode(n));
        EXPECT_EQ(GetSheetGrid(n, FALSE).rows, 0);
        EXPECT_TRUE(WalkSheetCells({n, FALSE, FALSE, FALSE, 100}, {0, 0, 1000, 1000}, 0).empty());
    }
}

// The pages of a sheet as its cells show them, row by row ("." when empty).
std::string SheetPicture(const SheetLayout& layout, int sheet) {
    // 1200 divides evenly by 1, 2, 3 and 4, the row and column counts in use, so an edge divided
    // by the cell size gives the exact index. In a 2 x 3 grid a cell at left 800 is column 800 /
    // 400 = 2.
    const RECT r{0, 0, 1200, 1200};
    const SheetGrid grid = GetSheetGrid(layout.pagesPerSheet, layout.landscapePages);
    std::string cells(static_cast<size_t>(grid.rows * grid.cols), '.');
    for (const SheetCell& cell : WalkSheetCells(layout, r, FirstPageOfSheet(layout, sheet))) {
        const int row = cell.rect.top / (1200 / grid.rows);
        const int col = cell.rect.left / (1200 / grid.cols);
        cells[static_cast<size_t>(row * grid.cols + col)] = static_cast<char>('a' + cell.page);
    }
    std::string picture;
    for (int row = 0; row < grid.rows; ++row)
        picture += (row ? "/" : "") + cells.substr(static_cast<size_t>(row * grid.cols),
                                                   static_cast<size_t>(grid.cols));
    return picture;
}

struct OrderCase {
    SheetLayout layout;
    int sheet;
    const char* picture;
};

TEST(SheetLayout, CellsInPageOrder) {
    // The layout fields are pages per sheet, down order, repeat, landscape pages and page count.
    // With {4, TRUE, FALSE, FALSE, 6} sheet 1 holds pages 4 and 5, which down order puts in the
    // first column: "e./f.".
    const OrderCase cases[] = {
        {{1, FALSE, FALSE, FALSE, 3}, 2, "c"},
        {{2, FALSE, FALSE, FALSE, 5}, 1, "cd"},
        {{2, FALSE, FALSE, TRUE, 5}, 0, "a/b"},
        {{4, FALSE, FALSE, FALSE, 4}, 0, "ab/cd"},
        {{4, TRUE, FALSE, FALSE, 4}, 0, "ac/bd"},
        {{4, FALSE, FALSE, FALSE, 5}, 1, "e./.."},
        {{4, TRUE, FALSE, FALSE, 6}, 1, "e./f."},
        {{6, FALSE, FALSE, FALSE, 6}, 0, "abc/def"},
        {{6, TRUE, FALSE, FALSE, 6}, 0, "ace/bdf"},
        {{6, FALSE, FALSE, TRUE, 6}, 0, "ab/cd/ef"},
        {{6, TRUE, FALSE, TRUE, 6}, 0, "ad/be/cf"},
        {{8, TRUE, FALSE, FALSE, 8}, 0, "aceg/bdfh"},
        {{8, FALSE, FALSE, TRUE, 8}, 0, "ab/cd/ef/gh"},
        {{16, FALSE, FALSE, FALSE, 20}, 0, "abcd/efgh/ijkl/mnop"},
        {{16, TRUE, FALSE, FALSE, 16}, 0, "aeim/bfjn/cgko/dhlp"},
        // One page on every cell, one sheet per page.
        {{8, FALSE, TRUE, FALSE, 3}, 2, "cccc/cccc"},
        {{4, TRUE, TRUE, FALSE, 3}, 1, "bb/bb"},
        {{8, FALSE, TRUE, FALSE, 3}, 3, "..../...."},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.layout.pagesPerSheet << " per sheet, down " << c.layout.orderDown
                     << ", repeat " << c.layout.repeatPages << ", sheet " << c.sheet);
        EXPECT_EQ(SheetPicture(c.layout, c.sheet), c.picture);
    }
}

// The hit test and the selection use the same cells as the painting.
TEST(SheetLayout, CellOfPageAndPageOfCellMatchTheWalk) {
    const RECT r{7, 11, 1007, 711};
    for (int n : {1, 2, 4, 6, 8, 16})
        for (BOOL down : {FALSE, TRUE})
            for (BOOL repeat : {FALSE, TRUE})
                for (BOOL landscapePages : {FALSE, TRUE}) {
                    // With n = 4 the 11 pages make sheets of 4, 4 and 3, so a partly filled sheet
                    // is covered too.
                    const SheetLayout layout{n, down, repeat, landscapePages, 2 * n + 3};
                    const SheetGrid grid = GetSheetGrid(n, landscapePages);
                    SCOPED_TRACE(testing::Message() << n << down << repeat << landscapePages);
                    for (int page = 0; page < layout.pageCount; ++page) {
                        int sheet = -1;
                        CellPosition cell;
                        ASSERT_TRUE(LocatePage(layout, page, &sheet, &cell));
                        EXPECT_EQ(PageOfCell(layout, sheet, cell), page);
                        const std::vector<SheetCell> cells =
                            WalkSheetCells(layout, r, FirstPageOfSheet(layout, sheet));
                        ASSERT_FALSE(cells.empty());
                        // Cells come in page order whatever the direction, so page % n finds the
                        // page. When repeating, a sheet holds one page and its first cell is
                        // compared.
                        const SheetCell& shown = repeat ? cells.front() : cells[page % n];
                        EXPECT_EQ(shown.page, page);
                        const RECT expected = GetCellRect(r, grid, cell);
                        EXPECT_EQ(shown.rect.left, expected.left);
                        EXPECT_EQ(shown.rect.top, expected.top);
                    }
                }
}

// Pages are numbered from 0, so 5 is already outside a list of 5. A cell's page is sheet * 4 plus
// its index in reading order: row 1, column 1 of sheet 1 is 4 + 2 + 1 = 7. Down order counts along
// columns, so row 0, column 1 is 4 + 2 + 0 = 6.
TEST(SheetLayout, PagesOutsideTheListHaveNoCell) {
    const SheetLayout layout{4, FALSE, FALSE, FALSE, 5};
    int sheet = 0;
    CellPosition cell;
    for (int page : {-1, 5, 100})
        EXPECT_FALSE(LocatePage(layout, page, &sheet, &cell)) << page;
    EXPECT_FALSE(LocatePage({3, FALSE, FALSE, FALSE, 5}, 0, &sheet, &cell));
    EXPECT_EQ(PageOfCell(layout, 0, {2, 0}), -1);
    EXPECT_EQ(PageOfCell(layout, 0, {0, -1}), -1);
    // A cell beyond the last page still names its page; the caller sees it is empty.
    EXPECT_EQ(PageOfCell(layout, 1, {1, 1}), 7);
    // Down order, sheet index 1, top-right cell.
    EXPECT_EQ(PageOfCell({4, TRUE, FALSE, FALSE, 8}, 1, {0, 1}), 6);
}

TEST(SheetLayout, CellsAreCutByIntegerDivision) {
    // 2 pages on A4 landscape in tenths of a millimetre: 148.5 x 210 mm cells.
    const std::vector<SheetCell> a4 =
        WalkSheetCells({2, FALSE, FALSE, FALSE, 2}, {0, 0, 2970, 2100}, 0);
    ASSERT_EQ(a4.size(), 2u);
    EXPECT_EQ(a4[1].rect.left, 1485);
    EXPECT_EQ(a4[1].rect.right, 2970);
    EXPECT_EQ(a4[1].rect.bottom, 2100);

    // 1003 x 707 at an offset in 2 x 3: the remainder stays empty.
    const RECT r{10, 20, 1013, 727};
    // 1003 / 3 = 334 and 707 / 2 = 353, both with 1 left over, so this last cell ends at 1012 and
    // 726, one short of r's edges.
    const RECT last = GetCellRect(r, {2, 3}, {1, 2});
    EXPECT_EQ(last.left, 10 + 2 * 334);
    EXPECT_EQ(last.top, 20 + 353);
    EXPECT_EQ(last.right, 10 + 3 * 334);
    EXPECT_EQ(last.bottom, 20 + 2 * 353);
}

struct PlaceCase {
    const char* what;
    RECT cell;
    int pw;
    int ph;
    int margin;
    RECT expected;
};

// The page is scaled to fit the cell and the leftover space is cut in eighths; margin, held to 0
// to 4, moves the page by that many. 200 - 100 leaves 100, an eighth is 12, so margin 3 starts at
// 36. For 2100 x 2970 in 1485 x 2100 the height limits: 2100 * 2100 / 2970 = 1484, and an eighth
// of the 1 left over is 0. Without a size or area the result is an empty rectangle at the cell's
// top left corner.
TEST(SheetLayout, PlacePageInCell) {
    const PlaceCase cases[] = {
        {"tall page, no margin", {0, 0, 200, 141}, 100, 141, 0, {0, 0, 100, 141}},
        {"tall page, small", {0, 0, 200, 141}, 100, 141, 1, {12, 0, 112, 141}},
        // The eighth is truncated first: 4 x 12, not 50.
        {"tall page, centre", {0, 0, 200, 141}, 100, 141, 4, {48, 0, 148, 141}},
        {"medium, large", {0, 0, 200, 141}, 100, 141, 3, {36, 0, 136, 141}},
        {"scaled up to the width", {10, 20, 410, 620}, 200, 100, 4, {10, 220, 410, 420}},
        {"scaled down to the height", {0, 0, 1485, 2100}, 2100, 2970, 2, {0, 0, 1484, 2100}},
        {"shape of the cell", {5, 5, 305, 405}, 30, 40, 4, {5, 5, 305, 405}},
        {"negative margin counts as none", {0, 0, 200, 141}, 100, 141, -3, {0, 0, 100, 141}},
        {"beyond centre stays centred", {0, 0, 200, 141}, 100, 141, 9, {48, 0, 148, 141}},
        {"page without size", {3, 4, 200, 141}, 0, 141, 4, {3, 4, 3, 4}},
        {"cell without area", {3, 4, 3, 141}, 100, 141, 4, {3, 4, 3, 4}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT got = PlacePageInCell(c.cell, c.pw, c.ph, c.margin);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.right, c.expected.right);
        EXPECT_EQ(got.bottom, c.expected.bottom);
    }
}

} // namespace
