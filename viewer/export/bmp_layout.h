// The two BMP file layouts the rasterizer writes: the mapped file of method 0,
// whose pixel rows start at a multiple of 4 bytes, and the saved file of
// method 1, whose header describes the depth it was converted to.
#pragma once

#include "platform/dib/bitmap_info.h"

#include <QRgb>
#include <cstddef>
#include <span>
#include <vector>

namespace orvella::raster {

// Depths a BMP file may have: 1, 4, 8, 16, 24 and 32.
bool IsBmpDepth(int bits);

// The table of a mapped file: black and white at 1 bit, the 16 standard VGA
// colours at 4 bits, 256 grey levels at 8 bits, none at more bits.
std::span<const QRgb> MappedBmpColors(int bits);

struct MappedBmpLayout {
    // File header, info header and table; the two zero bytes after them are
    // not included (the file's growth to fileSize supplies them).
    std::vector<BYTE> head;
    DWORD pixelOffset = 0;
    DWORD fileSize = 0;
    std::size_t stride = 0;
};

// False when the depth is not a BMP depth, a side is not positive, or the
// file would not fit the 32-bit sizes of its header.
bool BuildMappedBmpLayout(int width, int height, int bits, MappedBmpLayout& out);

// BITMAPINFOHEADER and a zeroed table of the size the depth takes in a
// saved file (three masks at 16 and 32 bits, filled in here); empty when
// the pixels would not fit the header's 32-bit sizes.
std::vector<BYTE> SavedBmpDescription(int width, int height, int bits, LONG xPelsPerMeter,
                                      LONG yPelsPerMeter);

// The file header of a saved file whose description takes descriptionBytes.
BITMAPFILEHEADER SavedBmpFileHeader(std::size_t descriptionBytes, DWORD imageBytes);

} // namespace orvella::raster
