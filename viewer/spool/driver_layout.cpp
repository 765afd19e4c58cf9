/*
 * Reorders a range of page files and replaces it with composed sheets. The reversal comes first,
 * so the sheets are filled in the reversed order. ComposeSheets then walks the range, with
 * SheetPath naming each file and ComposeSheet saying where the next sheet begins.
 */
#include "viewer/spool/driver_layout.h"

#include "platform/kernel/path_split.h"
#include "viewer/spool/compose_sheet.h"

#include <algorithm>
#include <cstdio>

BOOL ApplyDriverLayout(std::vector<std::string>& names, int& start, int& end, int reverse,
                       int perSheet) {
    const int size = static_cast<int>(names.size());
    if (start < 0 || end < 0 || start > size || end > size || start >= end)
        return FALSE;
    if (reverse)
        std::reverse(names.begin() + start, names.begin() + end);
    if (perSheet > 1) {
        std::vector<std::string> sheets;
        if (ComposeSheets(names, start, end - 1, perSheet, sheets) && !sheets.empty()) {
            // The pages stay in the list ahead of their sheets. Five pages at four per sheet give
            // two sheets, so the range moves from [0, 5) to [5, 7).
            start = static_cast<int>(names.size());
            names.insert(names.end(), sheets.begin(), sheets.end());
            end = static_cast<int>(names.size());
        }
    }
    return TRUE;
}

bool ComposeSheets(const std::vector<std::string>& names, int first, int last, int perSheet,
                   std::vector<std::string>& sheetPaths) {
    bool all = true;
    for (int i = first; i <= last;) {
        std::string path = SheetPath(names[static_cast<size_t>(i)], i);
        bool made = false;
        i = ComposeSheet(names, i, last, perSheet, path, &made);
        all = all && made;
        sheetPaths.push_back(std::move(path));
    }
    return all;
}

std::string SheetPath(const std::string& firstPage, int index) {
    char dir[_MAX_DIR] = {}, name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
    _splitpath(firstPage.c_str(), nullptr, dir, name, ext);
    // The 16 extra characters hold the underscore, an int of up to 11 characters and the final
    // null.
    char sheetName[_MAX_FNAME + 16];
    std::snprintf(sheetName, sizeof sheetName, "%s_%d", name, index);
    return std::string(dir) + sheetName + ext;
}
