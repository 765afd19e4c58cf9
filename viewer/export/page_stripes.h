// Drawing a page into the pixel rows of a mapped BMP file. The page is
// drawn in horizontal stripes, each played from the metafile anew into a
// context of its own, so that no stripe outgrows what one bitmap may hold
// or the memory it may take, and the stripes can be drawn on several
// threads at once. The stripes are cut from the page's size and the limits
// alone: the pixels do not depend on how many threads draw them.
#pragma once

#include "platform/dib/dib_layout.h"
#include "platform/gdi/gdi_types.h"

#include <cstddef>

namespace orvella::raster {

// How a page is cut into stripes and how many are drawn at once.
struct StripeLimits {
    // Pixels of one stripe drawn straight on the file's rows: small enough
    // that a large page's stripes keep every core busy.
    std::size_t sectionPixels = std::size_t{1} << 22;
    // Memory of one 32-bit band.
    std::size_t bandBytes = std::size_t{4} << 20;
    // Bands held in memory at once, one per thread drawing them.
    int bandsInFlight = 8;
    // Threads drawing stripes; 0 for one per core.
    int threads = 0;
};

// The pixel rows of a BMP file: bottom row first, stride bytes apart from
// offset. Drawing on the rows goes through the mapping; bands are written
// into the file descriptor.
struct MappedPixels {
    HANDLE mapping = nullptr;
    int fd = -1;
    DWORD offset = 0;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    int bits = 24;
};

// White, then the page, drawn straight on the mapped rows at 16, 24 or 32
// bits; each stripe is drawn top row first where its rows lie in the file
// and then turned over in place. Contexts are made compatible with reference.
bool DrawIntoMapping(HDC reference, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                     const StripeLimits& limits);

// The same through 32-bit bands of at most bandBytes in memory, each band
// reduced to the file's depth and colour table and written into the file,
// which ends with the last row; for any depth.
bool DrawInBands(HDC reference, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                 const StripeLimits& limits);

} // namespace orvella::raster
