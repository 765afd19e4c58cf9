// DIB headers as the drawing calls and metafile records pass them.
#pragma once

#include "platform/dib/dib_layout.h"
#include "platform/gdi/blit.h"

#include <span>
#include <vector>

namespace orvella::gdi {

struct DibInfo {
    dib::DibLayout layout;
    std::span<const BYTE> header; // header, masks and colour table
    UINT usage = DIB_RGB_COLORS;
    std::vector<QRgb> palette;
};

// The colours palette indices (DIB_PAL_COLORS) name: no call selects a
// logical palette, so the default palette's.
std::vector<QRgb> DefaultPaletteColors();
// From a caller's BITMAPINFO, whose length follows from its own fields.
bool ReadDibInfo(const BITMAPINFO* info, UINT usage, DibInfo& out);
// From header bytes found in a file, checked against their length.
bool ReadDibInfoBytes(std::span<const BYTE> header, UINT usage, DibInfo& out);
// The length a BITMAPINFO's header, masks and table take.
std::size_t DibHeaderLength(const BITMAPINFO* info, UINT usage);
// The most pixels bits of this length may decode to: compressed bits bound
// the picture only loosely, so a few bytes cannot ask for gigabytes.
std::size_t PixelLimit(DWORD compression, std::size_t bitsBytes);
// Decodes bits into a blit source covering the whole picture.
bool DecodeDibSource(const DibInfo& info, std::span<const BYTE> bits, BlitSource& out);

// StretchDIBits and SetDIBitsToDevice on checked header and bits; they
// record on metafile contexts and draw on raster ones.
int StretchDibChecked(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                      int ySrc, int widthSrc, int heightSrc, const DibInfo& dib,
                      std::span<const BYTE> bits, DWORD rop);
int SetDibitsChecked(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                     UINT startScan, UINT scanLines, const DibInfo& dib,
                     std::span<const BYTE> bits);

} // namespace orvella::gdi
