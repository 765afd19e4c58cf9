// Drawing a page into the pixel rows of a mapped BMP file. The page is
// drawn in horizontal stripes, each played from the metafile anew, so that
// no stripe outgrows what one bitmap may hold or the memory it may take.
#pragma once

#include "platform/dib/dib_layout.h"
#include "platform/gdi/gdi_types.h"

#include <cstddef>

namespace orvella::raster {

// How large one stripe may be.
struct StripeLimits {
    // Pixels of one bitmap section over the file (the decoder's own limit).
    std::size_t sectionPixels = dib::kDefaultMaxPixels;
    // Memory of one 32-bit band; a 300-dpi A4 page takes two.
    std::size_t bandBytes = std::size_t{32} << 20;
};

// The pixel rows of a mapped file: bottom row first, stride bytes apart.
struct MappedPixels {
    HANDLE mapping = nullptr;
    DWORD offset = 0;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    int bits = 24;
};

// White, then the page, drawn by memoryDc straight into the mapped rows at
// 16, 24 or 32 bits, top row first; the rows are then turned over in place.
bool DrawIntoMapping(HDC memoryDc, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                     std::size_t sectionPixels);

// How many bands of at most bandBytes the page takes.
int BandCount(int width, int height, std::size_t bandBytes);

// The same through a 32-bit band of at most bandBytes in memory, each band
// reduced to the file's depth and colour table; for any depth.
bool DrawInBands(HDC memoryDc, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                 std::size_t bandBytes);

} // namespace orvella::raster
