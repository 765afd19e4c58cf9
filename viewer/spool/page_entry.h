// One loaded page: its file, its open metafile and its size in screen pixels.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

struct PageEntry {
    std::string fileName;
    HENHMETAFILE metafile = nullptr; // owned; closed by ClearPageEntries and RemovePage
    int width = 0;
    int height = 0;
};
