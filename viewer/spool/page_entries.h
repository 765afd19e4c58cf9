// The loaded pages as a list: the work behind CPellixApp's page operations,
// on any list, so that it runs and is tested without the application.
#pragma once

#include "viewer/spool/page_entry.h"

#include <string>
#include <vector>

// Appends an entry for each of names[first, last) that loads (first raised
// to 0, last lowered to the list's size); the others are dropped silently.
// Returns the number of entries.
int LoadPageEntries(const std::vector<std::string>& names, int first, int last,
                    std::vector<PageEntry>& entries);

// Closes every entry's metafile and empties the list.
void ClosePageEntries(std::vector<PageEntry>& entries);

// Closes and removes entries[index]; FALSE when index is outside the list.
BOOL RemovePageEntry(std::vector<PageEntry>& entries, int index);

// Inserts the blank page file before entries[index] (appends at the list's
// size). When the file does not load, "Load blank EMF file failed." is shown
// and nothing is inserted. FALSE when nothing was inserted.
BOOL InsertBlankPageEntry(std::vector<PageEntry>& entries, int index, const std::string& blankFile);

// TRUE when more entries are landscape (wider than high) than not.
BOOL MostPagesLandscape(const std::vector<PageEntry>& entries);
