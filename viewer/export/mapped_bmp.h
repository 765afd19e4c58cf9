// Method 0: the page drawn into the BMP file itself, through a mapping of its
// rows or in bands written into it; no copy of the whole page is held.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "viewer/export/page_stripes.h"

// Draws the metafile scaled to rect (0, 0, w, h) into destination, a BMP
// file of nBitsPerPixel bits (0: 24), grey when asked. 1 on success; on
// failure 0, and no partly written destination is left behind.
int LW_CreateBitmap(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel, const char* destination,
                    int m_bIsGrayscale);

namespace orvella::raster {

// How the page reaches the file's rows: drawn on them through a mapping where
// the painter can draw on the depth (16, 24 and 32 bits), or in 32-bit bands
// reduced to the depth and written into the file.
enum class PageDrawing { Direct, Bands };

// Straight on the rows at 32 bits, the painter's own format; bands at every
// other depth. At 24 bits bands written into the file took about 0.5 to 0.9
// of the time of drawing on mapped rows, from A4 at 150 dpi to A4 at 1200.
PageDrawing DrawingFor(int bits);

// LW_CreateBitmap with the drawing and the stripe sizes chosen by the caller.
int CreateMappedBmp(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel, const char* destination,
                    int m_bIsGrayscale, PageDrawing drawing, const StripeLimits& limits = {});

} // namespace orvella::raster
