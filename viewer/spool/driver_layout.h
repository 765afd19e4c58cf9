// The driver's layout settings applied to the pages of one intake: reverse
// order, and several pages composed onto each sheet.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

// Reverses names[start, end) when reverse is set; with perSheet above 1
// composes sheets from them, appends the sheets' paths and moves start and
// end to the sheets. When a sheet cannot be made the pages stay the range,
// so none of them is lost. FALSE, changing nothing, for a range that is not
// inside the list or is empty.
BOOL ApplyDriverLayout(std::vector<std::string>& names, int& start, int& end, int reverse,
                       int perSheet);

// Composes sheets from names[first] to names[last] into sheetPaths, in
// order; a path is listed also when its sheet was not made. Returns true
// when every sheet was made.
bool ComposeSheets(const std::vector<std::string>& names, int first, int last, int perSheet,
                   std::vector<std::string>& sheetPaths);

// The sheet whose first page is names[index]: beside that page, named
// "<name>_<index>" with the page's extension.
std::string SheetPath(const std::string& firstPage, int index);
