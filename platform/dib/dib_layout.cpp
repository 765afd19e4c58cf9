/*
 * Parses a DIB header into a DibLayout and refuses what the decoders could not use. ReadDibLayout
 * checks the size field first, since it decides which fields ReadRawHeader may read; the sizes
 * stay in wide signed integers until sign and pixel count have been checked. Masks come next,
 * because behind a plain info header they push the colour table 12 bytes further on. The table,
 * read or skipped, then fixes headerBytes, and the row size fixes imageBytes for uncompressed
 * bits. A late refusal leaves the layout partly filled, so it is meaningful only after TRUE.
 */
#include "platform/dib/dib_layout.h"

#include "platform/dib/byte_reader.h"
#include "platform/dib/channel_masks.h"
#include "platform/dib/refuse.h"

#include <cstdint>
#include <limits>

namespace orvella::dib {

namespace {

constexpr DWORD kCoreHeaderSize = sizeof(BITMAPCOREHEADER);
constexpr DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD kMaskBytes = 12;

bool KnownHeaderSize(DWORD size) {
    // 52 and 56 are the info header with the colour masks, and with alpha too.
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
           size == sizeof(BITMAPV4HEADER) || size == sizeof(BITMAPV5HEADER);
}

bool DepthFits(int bitCount, DWORD compression) {
    switch (compression) {
    case BI_RGB:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    case BI_RLE8:
        return bitCount == 8;
    case BI_RLE4:
        return bitCount == 4;
    case BI_BITFIELDS:
        return bitCount == 16 || bitCount == 32;
    // The embedded file carries its own depth, so the header may give 0 here; ReadDibLayout then
    // gets a stride of 0 and reads no table.
    case BI_JPEG:
    case BI_PNG:
        return bitCount == 0 || bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    default:
        return false;
    }
}

// Fields common to both header kinds, before checks.
struct RawHeader {
    DWORD size = 0;
    // 64 bits, so that negating a height of -2147483648 is defined; ReadDibLayout then refuses the
    // result as too large for LONG.
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
};

RawHeader ReadRawHeader(const BYTE* p, DWORD size) {
    RawHeader h;
    h.size = size;
    // The core header has unsigned 16-bit sizes and no compression, image size or colour count.
    // The defaults of RawHeader stand for those: BI_RGB and a full table. Its height cannot be
    // negative, so such a picture is bottom-up.
    if (size == kCoreHeaderSize) {
        h.width = ReadWord(p + 4);
        h.height = ReadWord(p + 6);
        h.bitCount = ReadWord(p + 10);
        return h;
    }
    h.width = ReadLong(p + 4);
    h.height = ReadLong(p + 8);
    h.bitCount = ReadWord(p + 14);
    h.compression = ReadDword(p + 16);
    h.sizeImage = ReadDword(p + 20);
    h.clrUsed = ReadDword(p + 32);
    return h;
}

// Reads the colour table; false when the header bytes do not hold it.
bool ReadColorTable(std::span<const BYTE> header, std::size_t start, const RawHeader& h, UINT usage,
                    std::span<const QRgb> palette, DibLayout& layout) {
    const std::size_t full = std::size_t{1} << layout.bitCount;
    const std::size_t entrySize = usage == DIB_PAL_COLORS ? 2 : (h.size == kCoreHeaderSize ? 3 : 4);
    // A count of 0 means a full table. A count beyond what the depth can index still moves the
    // start of the bits, but the excess is not read: with 300 four-byte entries at 8 bits, 256 are
    // read and headerBytes grows by 1200.
    layout.tableEntries = h.clrUsed != 0 ? h.clrUsed : full;
    const std::size_t present = std::min<std::size_t>(layout.tableEntries, full);
    // Testing start first keeps the subtraction from wrapping, and dividing the bytes left avoids
    // a product.
    if (header.size() < start || (header.size() - start) / entrySize < present)
        return false;
    // With all 2^bitCount slots filled, no pixel index can fall outside colors, however short the
    // table is.
    layout.colors.assign(full, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < present; ++i) {
        const BYTE* e = header.data() + start + i * entrySize;
        if (usage == DIB_PAL_COLORS) {
            const WORD index = ReadWord(e);
            layout.colors[i] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        } else {
            layout.colors[i] = qRgb(e[2], e[1], e[0]);
        }
    }
    layout.headerBytes = start + layout.tableEntries * entrySize;
    return true;
}

// Reads BI_BITFIELDS masks; returns the bytes they take after the header.
bool ReadMasks(std::span<const BYTE> header, const RawHeader& h, ChannelMasks& masks,
               std::size_t& maskBytes) {
    const DWORD at = kHeaderRedMaskOffset;
    // Only the plain info header has its masks behind it; in longer headers they are fields of the
    // header itself and do not move the table.
    maskBytes = h.size == kInfoHeaderSize ? kMaskBytes : 0;
    if (header.size() < at + kMaskBytes)
        return false;
    masks.red = ReadDword(header.data() + at);
    masks.green = ReadDword(header.data() + at + 4);
    masks.blue = ReadDword(header.data() + at + 8);
    masks.alpha =
        h.size > kHeaderAlphaMaskOffset ? ReadDword(header.data() + kHeaderAlphaMaskOffset) : 0;
    return MasksValid(masks, h.bitCount);
}

} // namespace

ChannelMasks DefaultMasks(int bitCount) {
    if (bitCount == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    if (bitCount == 32)
        return {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    return {};
}

BOOL ReadDibLayout(std::span<const BYTE> header, UINT usage, std::span<const QRgb> palette,
                   DibLayout& layout, std::size_t maxPixels) {
    layout = DibLayout{};
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)
        return Refuse(ERROR_INVALID_PARAMETER);
    if (header.size() < sizeof(DWORD))
        return Refuse(ERROR_INVALID_DATA);
    const DWORD size = ReadDword(header.data());
    if (!KnownHeaderSize(size) || header.size() < size)
        return Refuse(ERROR_INVALID_DATA);
    const RawHeader h = ReadRawHeader(header.data(), size);
    const bool core = size == kCoreHeaderSize;
    if ((core && h.bitCount > 8 && h.bitCount != 24) || !DepthFits(h.bitCount, h.compression))
        return Refuse(ERROR_INVALID_DATA);
    // Only uncompressed rows may come top row first.
    const bool topDown = h.height < 0;
    const bool rows = h.compression == BI_RGB || h.compression == BI_BITFIELDS;
    const std::int64_t height = topDown ? -h.height : h.height;
    if (h.width <= 0 || height == 0 || (topDown && !rows) ||
        height > std::numeric_limits<LONG>::max())
        return Refuse(ERROR_INVALID_DATA);
    const auto width = static_cast<std::uint64_t>(h.width);
    // Both factors are below 2^31 by now, so the 64-bit product cannot wrap.
    if (width * static_cast<std::uint64_t>(height) > maxPixels)
        return Refuse(ERROR_INVALID_PARAMETER);
    layout.width = static_cast<LONG>(h.width);
    layout.height = static_cast<LONG>(height);
    layout.topDown = topDown;
    layout.bitCount = h.bitCount;
    layout.compression = h.compression;
    // A row of 5 pixels at 24 bits takes 120 bits, rounded up to four 32-bit words: 16 bytes.
    layout.stride = DibStride(width, h.bitCount);

    std::size_t maskBytes = 0;
    if (h.compression == BI_BITFIELDS) {
        if (!ReadMasks(header, h, layout.masks, maskBytes))
            return Refuse(ERROR_INVALID_DATA);
    } else {
        layout.masks = DefaultMasks(h.bitCount);
    }
    const std::size_t tableStart = size + maskBytes;
    const bool compressedImage = h.compression == BI_JPEG || h.compression == BI_PNG;
    if (h.bitCount != 0 && h.bitCount <= 8 && !compressedImage) {
        if (!ReadColorTable(header, tableStart, h, usage, palette, layout))
            return Refuse(ERROR_INVALID_DATA);
    } else {
        // A table beside deeper pixels only suggests colours; it is skipped.
        layout.tableEntries = h.clrUsed;
        layout.headerBytes = tableStart + layout.tableEntries * sizeof(RGBQUAD);
    }
    if (rows) {
        // Dividing the limit keeps this test itself from overflowing before the product below is
        // formed.
        if (layout.stride != 0 && static_cast<std::uint64_t>(height) >
                                      std::numeric_limits<std::size_t>::max() / layout.stride)
            return Refuse(ERROR_INVALID_DATA);
        layout.imageBytes = layout.stride * static_cast<std::size_t>(height);
    } else {
        layout.imageBytes = h.sizeImage;
    }
    return TRUE;
}

} // namespace orvella::dib
