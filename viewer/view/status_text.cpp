/*
 * Builds the two status-bar strings from plain numbers, with an English default for each loaded
 * string. Both functions grow one string piece by piece through Append. Indexes come in counted
 * from 0 and are shown counted from 1.
 */
#include "viewer/view/status_text.h"

#include "viewer/res/strings.h"

#include <cstdio>

namespace {

// Appends printf output to text, as the pane's fixed buffer allows.
template <class... Args> void Append(std::string& text, const std::string& format, Args... args) {
    char buffer[2048] = {};
    // A piece longer than 2047 characters is cut there. A loaded format must keep the conversions
    // of its default, in the same order, to match args.
    std::snprintf(buffer, sizeof buffer, format.c_str(), args...);
    text += buffer;
}

} // namespace

std::string PagePaneText(const PageStatus& status) {
    std::string text;
    if (status.selectedPage < 0 || status.selectedPage >= status.pageCount) {
        Append(text, "%d %s", status.pageCount, LoadStringOr(IDS_PAGES, "pages").c_str());
        return text;
    }
    Append(text, LoadStringOr(IDS_PAGE_OF, "Page %d of %d"), status.selectedPage + 1,
           status.pageCount);
    if (!status.formName.empty())
        Append(text, " - %s,", status.formName.c_str());
    text += " ";
    // Square paper counts as portrait.
    text += status.paperHeight < status.paperWidth ? LoadStringOr(IDS_LANDSCAPE, "Landscape")
                                                   : LoadStringOr(IDS_PORTRAIT, "Portrait");
    // Integer division drops the tenths: 2159 x 2794 reads 215 x 279.
    Append(text, " - %d x %d %s", status.paperWidth / 10, status.paperHeight / 10,
           LoadStringOr(IDS_MILLIMETRES, "mm").c_str());
    return text;
}

std::string SheetPaneText(int currentSheet, int sheetCount) {
    std::string text;
    if (currentSheet >= 0 && currentSheet < sheetCount)
        Append(text, LoadStringOr(IDS_SHEET_OF, "Sheet %d of %d"), currentSheet + 1, sheetCount);
    return text;
}
