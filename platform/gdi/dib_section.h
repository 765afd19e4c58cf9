// DIB sections (bitmaps whose pixels the caller reads and writes), reading
// a bitmap back as DIB bits, and pattern brushes from DIBs.
#pragma once

#include "platform/dib/bitmap_info.h"
#include "platform/gdi/objects.h"

#include <span>

// With a section (a file mapping handle) the pixels live in the mapping at
// offset, so drawing writes the file; otherwise in memory of the bitmap's.
// Depths 1, 4, 8, 16, 24 and 32; BI_RGB or BI_BITFIELDS.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Rows [start, start + lines) counted from the bottom (top for a negative
// height) at the depth info asks for; 1, 4 and 8 bits get the standard
// colour tables. A NULL bits pointer fills in the header (and table).
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);

namespace orvella::gdi {

// A pattern brush from DIB header and bits checked against their lengths.
std::shared_ptr<Brush> MakeDibPatternBrush(std::span<const BYTE> header, std::span<const BYTE> bits,
                                           UINT usage, bool mono);

} // namespace orvella::gdi
