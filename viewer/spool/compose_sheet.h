// One sheet of several pages, recorded as a metafile of its own.
#pragma once

#include <string>
#include <vector>

// The grid of a sheet of perSheet pages; false for a count without one.
// Two and six pages turn the sheet by a quarter; the shape is that of the
// sheet's first page after the turn.
struct SheetGrid {
    int rows = 0;
    int columns = 0;
};
bool GridForPages(int perSheet, bool portrait, SheetGrid& grid);
bool TurnsSheet(int perSheet);

// Records the sheet whose first page is names[first] at sheetPath: the pages
// names[first] to names[last] fill its cells in reading order, lines
// separate the cells. The sheet has the first page's frame (turned for 2
// and 6 pages) and resolution. Returns the index after the sheet's last
// cell, or last + 1 when the sheet could not be made; *made (when given)
// says whether the sheet's file was written.
int ComposeSheet(const std::vector<std::string>& names, int first, int last, int perSheet,
                 const std::string& sheetPath, bool* made = nullptr);
