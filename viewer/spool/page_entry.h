// One loaded page: its file, its open metafile and its size in screen pixels.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

#include <string>

struct PageEntry {
    std::string fileName;
    HENHMETAFILE metafile = nullptr; // owned; closed by ClearPageEntries and RemovePage
    int width = 0;
    int height = 0;
};

// A metafile frame (hundredths of a millimetre) in pixels of the desktop,
// in single precision with the half for rounding already added, as the page
// list has always measured pages. FALSE when there is no desktop context.
struct ScreenExtent {
    float width = 0;
    float height = 0;
};
BOOL FrameInScreenPixels(const RECTL& frame, ScreenExtent& extent);

// Fills the entry's metafile and size from the file; FALSE when it is no
// enhanced metafile, its frame is empty or it does not open.
BOOL LoadPageEntry(const std::string& path, PageEntry& entry);
