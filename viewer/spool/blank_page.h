// Blank pages: the test that drops empty pages from an intake, and the
// blank page file that page editing inserts.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

// TRUE when the page renders pure white at half its screen size (a NULL
// handle or a file that is no enhanced metafile counts as blank). With
// [Marrowin] bCheckBlankEMF = 0 in option.ini no page is blank; the key is
// written back as "1" or "0".
BOOL IsBlankPage(HENHMETAFILE page);

// Drops the names from index start on whose file opens and is blank,
// testing from the last name down. Files that do not open stay listed.
void RemoveBlankPages(std::vector<std::string>& names, std::size_t start);

// "blank.emf" in the program's folder.
std::string BlankPageFile();
