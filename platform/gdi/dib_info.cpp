/*
 * Measures and parses DIB headers and decodes their pixels into a source for blitting. ReadDibInfo
 * finds the header's length from its own fields and passes the bytes to ReadDibInfoBytes, which
 * fills the layout. DecodeDibSource then needs that filled DibInfo together with the pixel bytes.
 */
#include "platform/gdi/dib_info.h"

#include "platform/dib/color_tables.h"
#include "platform/dib/dib_decode.h"
#include "platform/kernel/last_error.h"

#include <algorithm>
#include <cstring>

namespace orvella::gdi {

std::vector<QRgb> DefaultPaletteColors() {
    // The twenty static colours: the first and the last ten of the 8-bit table.
    auto table = dib::StandardColors(8);
    std::vector<QRgb> colors(table.begin(), table.begin() + 10);
    colors.insert(colors.end(), table.end() - 10, table.end());
    return colors;
}

// Counts the header, any separate colour masks and the colour table. A 40-byte header at 4 bits
// with biClrUsed 0 gives 40 + 16 * 4 = 104 bytes, or 72 with 2-byte palette indices.
std::size_t DibHeaderLength(const BITMAPINFO* info, UINT usage) {
    DWORD size = info->bmiHeader.biSize;
    if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, info, sizeof core);
        std::size_t entries = core.bcBitCount <= 8 ? std::size_t{1} << core.bcBitCount : 0;
        return size + entries * (usage == DIB_PAL_COLORS ? 2 : 3);
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    std::size_t length = size;
    if (h.biCompression == BI_BITFIELDS && size == sizeof(BITMAPINFOHEADER))
        length += 3 * sizeof(DWORD);
    std::size_t entries = 0;
    if (h.biBitCount <= 8)
        entries =
            h.biClrUsed && h.biClrUsed < (1u << h.biBitCount) ? h.biClrUsed : (1u << h.biBitCount);
    else
        entries = std::min<DWORD>(h.biClrUsed, 256);
    return length + entries * (usage == DIB_PAL_COLORS ? 2 : 4);
}

bool ReadDibInfoBytes(std::span<const BYTE> header, UINT usage, DibInfo& out) {
    out.usage = usage;
    out.header = header;
    // The palette must be filled before the layout is read, since ReadDibLayout takes it as input.
    if (usage == DIB_PAL_COLORS)
        out.palette = DefaultPaletteColors();
    return dib::ReadDibLayout(header, usage, out.palette, out.layout);
}

bool ReadDibInfo(const BITMAPINFO* info, UINT usage, DibInfo& out) {
    // The size is checked before DibHeaderLength uses it. The caller's memory must hold the whole
    // computed length, colour table included.
    if (info->bmiHeader.biSize < sizeof(BITMAPCOREHEADER) || info->bmiHeader.biSize > 4096)
        return false;
    std::span<const BYTE> header(reinterpret_cast<const BYTE*>(info), DibHeaderLength(info, usage));
    return ReadDibInfoBytes(header, usage, out);
}

std::size_t PixelLimit(DWORD compression, std::size_t bitsBytes) {
    if (compression == BI_RGB || compression == BI_BITFIELDS)
        return dib::kDefaultMaxPixels; // the bytes hold every pixel already
    // Runs of RLE expand at most 255 pixels from 2 bytes; images stored as
    // JPEG or PNG get room for a page at 300 dpi whatever their size.
    std::size_t byRuns =
        bitsBytes > dib::kDefaultMaxPixels / 128 ? dib::kDefaultMaxPixels : bitsBytes * 128;
    return std::clamp<std::size_t>(byRuns, std::size_t{1} << 24, dib::kDefaultMaxPixels);
}

bool DecodeDibSource(const DibInfo& info, std::span<const BYTE> bits, BlitSource& out) {
    dib::DecodeOptions options;
    options.usage = info.usage;
    options.maxPixels = PixelLimit(info.layout.compression, bits.size());
    options.palette = info.palette;
    dib::DecodedDib decoded;
    // A failed decode returns before out is touched.
    if (!dib::DecodeDibBits(info.layout, bits, options, decoded))
        return false;
    out.image = decoded.image;
    out.rect = QRectF(0, 0, decoded.image.width(), decoded.image.height());
    out.monoFromContext = false;
    return true;
}

} // namespace orvella::gdi
