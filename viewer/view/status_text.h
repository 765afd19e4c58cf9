// The view's two status-bar texts: the page (pane 1) and the sheet (pane 2).
#pragma once

#include <string>

struct PageStatus {
    int pageCount = 0;
    int selectedPage = -1; // -1: none
    int paperWidth = 0;    // tenths of a millimetre
    int paperHeight = 0;
    std::string formName;
};

// "5 pages" with no page selected, else for example
// "Page 2 of 5 - A4, Portrait - 210 x 297 mm". A selection beyond the last
// page counts as none, so no text names a page that is not there.
std::string PagePaneText(const PageStatus& status);

// "Sheet 2 of 3"; empty when the sheet is not one of the sheets.
std::string SheetPaneText(int currentSheet, int sheetCount);
