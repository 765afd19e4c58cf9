// The EMF spool file reader: one EMF file per page of a spool file, found
// by searching for the first page's header, and the two layout settings of
// the job's shadow file.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

// Writes the pages into folder as "<stem>%04d.emf", appending each path to
// pageFiles before its file is written, and deletes the spool file. Returns
// the number of pages, 0 when the file is no EMF spool file (it then stays).
int SplitSpoolFile(const std::string& spoolFile, const std::string& folder,
                   std::vector<std::string>& pageFiles);

// From the shadow file beside the spool file (its extension ".SHD"): byte
// 360, 1 for reverse order, and byte 364, the pages-per-sheet code (0..5
// for 1, 2, 4, 6, 9, 16; anything else gives 0). FALSE, the outputs
// untouched, for a missing, empty, short (364 bytes or fewer) or unreadable file.
BOOL ReadShadowFile(const std::string& spoolFile, int* reverseOrder, int* pagesPerSheet);

// The shadow file of a spool file: its folder and stem with ".SHD".
std::string ShadowFilePath(const std::string& spoolFile);

// The file's name without its folder and extension.
std::string FileStem(const std::string& path);
