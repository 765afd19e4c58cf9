// Method 1: the page drawn in memory in the screen's format, then saved at
// the depth asked for.
#pragma once

#include "platform/gdi/gdi_types.h"

// As LW_CreateBitmap; nBitsPerPixel 0 saves at the screen's depth. When the
// bitmap cannot be had, both sides are halved until it can, and the page
// is drawn whole into the smaller bitmap. 1 when the file was written.
int LW_CreateDibBitmap(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel,
                       const char* destination, int m_bIsGrayscale);
