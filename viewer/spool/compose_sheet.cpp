/*
 * Builds one sheet by playing several page metafiles into the cells of a new metafile.
 * ComposeSheet takes the frame and resolution from the first page, turns both rectangles where the
 * page count asks for it, and only then picks the grid, because the grid depends on the turned
 * shape. It records against a printer reference context, hands the pages to PlayPageInCell and
 * draws the separating lines last. The returned index serves as the first page of the next sheet.
 */
#include "viewer/spool/compose_sheet.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/saturate.h"
#include "viewer/spool/page_in_cell.h"
#include "viewer/spool/printer_device.h"

#include <utility>

namespace {

using orvella::gdi::Saturate;

constexpr char kPrinterName[] = "Orvella";
constexpr double kInchPerHundredthMm = 0.0003937007874015748;
// Far beyond any paper (over 700 m at 600 dpi); keeps the cell arithmetic
// inside int for frames a file may claim.
constexpr long long kMaxSheetUnits = 1 << 24;

// The first page's frame and resolution, and the frame in its device units.
struct SheetGeometry {
    RECT frame;
    RECT device;
    double dpiX;
    double dpiY;
};

// Fills g in two units: frame stays in hundredths of a millimetre for creating the metafile,
// device is the same rectangle in dots for placing cells. On failure g may be partly filled and
// must not be used.
bool ReadGeometry(const std::string& firstPage, SheetGeometry& g) {
    HENHMETAFILE page = GetEnhMetaFileA(firstPage.c_str());
    if (!page)
        return false;
    ENHMETAHEADER h{};
    UINT read = GetEnhMetaFileHeader(page, sizeof h, &h);
    DeleteEnhMetaFile(page);
    // A header without a device size gives no resolution to work at.
    if (!read || h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0 || h.szlMillimeters.cx <= 0 ||
        h.szlMillimeters.cy <= 0)
        return false;
    g.frame = h.rclFrame;
    // Dots per millimetre times 25.4, plus a half that stays in the stored value. With 6000 dots
    // over 254 mm this is 600.5, and a frame 25400 wide then measures 6005 units.
    g.dpiX = static_cast<double>(h.szlDevice.cx) / h.szlMillimeters.cx * 25.4 + 0.5;
    g.dpiY = static_cast<double>(h.szlDevice.cy) / h.szlMillimeters.cy * 25.4 + 0.5;
    g.device = {Saturate(g.frame.left * g.dpiX * kInchPerHundredthMm),
                Saturate(g.frame.top * g.dpiY * kInchPerHundredthMm),
                Saturate(g.frame.right * g.dpiX * kInchPerHundredthMm),
                Saturate(g.frame.bottom * g.dpiY * kInchPerHundredthMm)};
    // A sheet with no room for its cells would hide its pages.
    const long long width = static_cast<long long>(g.device.right) - g.device.left;
    const long long height = static_cast<long long>(g.device.bottom) - g.device.top;
    return width > 0 && height > 0 && width <= kMaxSheetUnits && height <= kMaxSheetUnits;
}

// Exchanges the axes: {0, 0, 21000, 29700} becomes {0, 0, 29700, 21000}. Positive extents stay
// positive.
void QuarterTurn(RECT& r) {
    std::swap(r.left, r.top);
    std::swap(r.right, r.bottom);
}

// Draws inner lines only, so a 2 x 2 grid gets one of each direction and a 1 x 1 grid none. The
// positions use the same whole cell sizes as the cells, which keeps lines and cell edges together.
void DrawGridLines(HDC sheet, const RECT& r, SheetGrid grid, int cellWidth, int cellHeight) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(sheet, pen);
    for (int k = 1; k < grid.rows; ++k) {
        MoveToEx(sheet, r.left, r.top + k * cellHeight, nullptr);
        LineTo(sheet, r.right, r.top + k * cellHeight);
    }
    for (int k = 1; k < grid.columns; ++k) {
        MoveToEx(sheet, r.left + k * cellWidth, r.top, nullptr);
        LineTo(sheet, r.left + k * cellWidth, r.bottom);
    }
    // A pen that is still selected cannot be deleted properly, so the old one goes back first.
    SelectObject(sheet, old);
    DeleteObject(pen);
}

struct GridRow {
    int perSheet;
    bool turns;
    SheetGrid portrait;
    SheetGrid landscape;
};

// Each pair is rows, then columns. Two portrait pages turn the sheet to landscape and so take {1,
// 2}, side by side.
constexpr GridRow kGrids[] = {
    {1, false, {1, 1}, {1, 1}}, {2, true, {2, 1}, {1, 2}},  {4, false, {2, 2}, {2, 2}},
    {6, true, {3, 2}, {2, 3}},  {9, false, {3, 3}, {3, 3}}, {16, false, {4, 4}, {4, 4}},
};

const GridRow* FindGrid(int perSheet) {
    for (const GridRow& row : kGrids)
        if (row.perSheet == perSheet)
            return &row;
    return nullptr;
}

} // namespace

bool TurnsSheet(int perSheet) {
    const GridRow* row = FindGrid(perSheet);
    return row && row->turns;
}

bool GridForPages(int perSheet, bool portrait, SheetGrid& grid) {
    const GridRow* row = FindGrid(perSheet);
    if (!row)
        return false;
    grid = portrait ? row->portrait : row->landscape;
    return true;
}

int ComposeSheet(const std::vector<std::string>& names, int first, int last, int perSheet,
                 const std::string& sheetPath, bool* made) {
    if (made)
        *made = false;
    // One past the last page ends the loop in ComposeSheets; returning first instead would make it
    // try the same sheet forever.
    const int failed = last + 1;
    if (first < 0 || first >= static_cast<int>(names.size()))
        return failed;
    SheetGeometry g;
    if (!ReadGeometry(names[static_cast<size_t>(first)], g))
        return failed;
    if (TurnsSheet(perSheet)) {
        QuarterTurn(g.frame);
        QuarterTurn(g.device);
    }
    // A square sheet counts as portrait. The differences are taken in 64 bits, as a frame's edges
    // can be far apart.
    const bool portrait = static_cast<long long>(g.frame.bottom) - g.frame.top >=
                          static_cast<long long>(g.frame.right) - g.frame.left;
    SheetGrid grid;
    if (!GridForPages(perSheet, portrait, grid))
        return failed;
    // The division drops the remainder: 4965 units in 2 columns give cells of 2482, and one unit
    // stays free at the right.
    const int cellWidth = (g.device.right - g.device.left) / grid.columns;
    const int cellHeight = (g.device.bottom - g.device.top) / grid.rows;

    HDC reference = CreatePrinterReference(kPrinterName, Saturate(g.dpiX), Saturate(g.dpiY));
    if (!reference)
        return failed;
    // The description has to end with two nulls: the one written here and the literal's own.
    HDC sheet = CreateEnhMetaFileA(reference, sheetPath.c_str(), &g.frame, "Temporary EMF File.\0");
    if (!sheet) {
        DeleteDC(reference);
        return failed;
    }
    int i = first;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column, ++i) {
            // Skipping instead of leaving the loops lets i count the empty cells too. With first
            // 4, last 5 and four cells the result is 8. A page that does not open likewise leaves
            // its cell empty without moving the others.
            if (i > last)
                continue;
            HENHMETAFILE page = GetEnhMetaFileA(names[static_cast<size_t>(i)].c_str());
            if (!page)
                continue;
            const LONG left = g.device.left + column * cellWidth;
            const LONG top = g.device.top + row * cellHeight;
            PlayPageInCell(sheet, page, {left, top, left + cellWidth, top + cellHeight});
            DeleteEnhMetaFile(page);
        }
    }
    DrawGridLines(sheet, g.device, grid, cellWidth, cellHeight);
    // Closing finishes the file and the sheet's context. Deleting the returned handle frees just
    // the handle; the file on disk remains.
    HENHMETAFILE recorded = CloseEnhMetaFile(sheet);
    if (recorded)
        DeleteEnhMetaFile(recorded);
    DeleteDC(reference);
    if (made)
        *made = recorded != nullptr;
    return i;
}
