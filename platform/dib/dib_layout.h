// Reading and checking a DIB's header: width, height, depth, compression,
// channel masks and colour table, before any pixel is touched.
#pragma once

#include "platform/dib/bitmap_info.h"

#include <QRgb>
#include <cstddef>
#include <span>
#include <vector>

namespace orvella::dib {

// Masks of the channels in a 16- or 32-bit pixel.
struct ChannelMasks {
    DWORD red = 0;
    DWORD green = 0;
    DWORD blue = 0;
    DWORD alpha = 0;
};

// Decoding refuses bitmaps with more pixels than this unless told otherwise:
// compressed bits do not bound the size, so a few bytes could ask for gigabytes.
inline constexpr std::size_t kDefaultMaxPixels = std::size_t{1} << 27;

// A header read and checked: all that is needed to interpret the bits.
struct DibLayout {
    LONG width = 0;
    LONG height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0; // 0 only for BI_JPEG and BI_PNG
    DWORD compression = BI_RGB;
    // At 16 and 32 bits: the file's masks for BI_BITFIELDS, else the defaults.
    ChannelMasks masks{};
    // At 8 bits or fewer: 2^bitCount colours, looked up in the caller's palette
    // for DIB_PAL_COLORS; entries the file does not give are black.
    std::vector<QRgb> colors{};
    // Entries of the table as the file declares them.
    std::size_t tableEntries = 0;
    // Header, masks and table as laid out in a packed DIB: where the bits start.
    std::size_t headerBytes = 0;
    // Bytes per row of uncompressed bits.
    std::size_t stride = 0;
    // stride * height for uncompressed bits; biSizeImage for compressed ones.
    std::size_t imageBytes = 0;
};

// Bytes per row of a DIB: rows are padded to 4 bytes.
constexpr std::size_t DibStride(std::size_t width, int bitCount) {
    return (width * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// Masks the depth uses without BI_BITFIELDS: 5-5-5 at 16 bits, 8-8-8 at 32.
ChannelMasks DefaultMasks(int bitCount);

// Reads the header bytes (with masks and colour table as found). Fails with
// ERROR_INVALID_DATA on a malformed or unsupported header and with
// ERROR_INVALID_PARAMETER when the bitmap exceeds maxPixels.
BOOL ReadDibLayout(std::span<const BYTE> header, UINT usage, std::span<const QRgb> palette,
                   DibLayout& layout, std::size_t maxPixels = kDefaultMaxPixels);

} // namespace orvella::dib
