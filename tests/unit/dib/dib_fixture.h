// Small DIBs assembled byte by byte for the decoder's tests.
#pragma once

#include "platform/dib/bitmap_info.h"

#include <QImage>
#include <initializer_list>
#include <span>
#include <vector>

namespace orvella::test {

using Bytes = std::vector<BYTE>;

struct HeaderFields {
    DWORD size = 40; // 12, 40, 52, 56, 108 or 124
    LONG width = 1;
    LONG height = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
    // Colour table (RGB order as QRgb), written in the header's entry size.
    std::vector<QRgb> colors{};
    // DIB_PAL_COLORS table instead of colours.
    std::vector<WORD> paletteIndices{};
    // Red, green, blue (and alpha) masks: after a 40-byte header, inside larger ones.
    std::vector<DWORD> masks{};
};

Bytes MakeHeader(const HeaderFields& fields);

// Rows given as bytes without padding, padded to 4 bytes each, in the order given.
Bytes PadRows(std::initializer_list<Bytes> rows);

// A BMP file around header and bits, bfOffBits right after the header.
Bytes MakeBmpFile(const Bytes& header, const Bytes& bits);

// Pixel of an image as 0xAARRGGBB.
QRgb PixelAt(const QImage& image, int x, int y);

} // namespace orvella::test
