#include "viewer/export/page_stripes.h"

#include "platform/dib/color_mapper.h"
#include "platform/dib/dib_encode.h"
#include "platform/gdi/bitblt.h"
#include "platform/gdi/dib_section.h"
#include "platform/gdi/playback.h"
#include "platform/gdi/state.h"
#include "platform/kernel/file_mapping.h"
#include "viewer/export/bmp_layout.h"
#include "viewer/export/gdi_scope.h"
#include "viewer/export/grey_rows.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <vector>

namespace orvella::raster {

namespace {

// Stripes start on multiples of this, so hatch and 8 x 8 pattern brushes,
// which repeat from the device origin, keep their phase across stripes.
constexpr int kStripeAlignment = 64;

// Rows per stripe when a stripe may hold maxPixels.
int StripeRows(int width, int height, std::size_t maxPixels) {
    const std::size_t fit = maxPixels / static_cast<std::size_t>(width);
    if (fit >= static_cast<std::size_t>(height))
        return height;
    const int aligned = static_cast<int>(fit) / kStripeAlignment * kStripeAlignment;
    return std::max(aligned, kStripeAlignment);
}

BITMAPINFO TopDownInfo(int width, int rows, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// White, then the part of the page whose row top lands on the stripe's row 0.
void DrawStripe(HDC dc, HENHMETAFILE hemf, const MappedPixels& pixels, int top, int rows) {
    SetStretchBltMode(dc, COLORONCOLOR);
    PatBlt(dc, 0, 0, pixels.width, rows, WHITENESS);
    RECT placed{0, -top, pixels.width, pixels.height - top};
    PlayEnhMetaFile(dc, hemf, &placed);
    GdiFlush();
}

MappedRange MapRows(const MappedPixels& pixels) {
    return MapMappingRange(pixels.mapping, pixels.offset,
                           pixels.stride * static_cast<std::size_t>(pixels.height), true);
}

bool TurnRowsOver(const MappedPixels& pixels) {
    MappedRange rows = MapRows(pixels);
    if (!rows)
        return false;
    std::vector<BYTE> spare(pixels.stride);
    auto* base = reinterpret_cast<BYTE*>(rows.data());
    for (int y = 0, other = pixels.height - 1; y < other; ++y, --other) {
        BYTE* a = base + static_cast<std::size_t>(y) * pixels.stride;
        BYTE* b = base + static_cast<std::size_t>(other) * pixels.stride;
        std::memcpy(spare.data(), a, pixels.stride);
        std::memcpy(a, b, pixels.stride);
        std::memcpy(b, spare.data(), pixels.stride);
    }
    return true;
}

// The reduction of 32-bit bands to the file's table; 1 and 4 bits use the
// standard tables, which are the file's.
const dib::ColorMapper* MapperFor(int bits) {
    static const dib::ColorMapper grey(MappedBmpColors(8));
    return bits == 8 ? &grey : nullptr;
}

} // namespace

bool DrawIntoMapping(HDC memoryDc, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                     std::size_t sectionPixels) {
    const int stripe = StripeRows(pixels.width, pixels.height, sectionPixels);
    for (int top = 0; top < pixels.height; top += stripe) {
        const int rows = std::min(stripe, pixels.height - top);
        BITMAPINFO info = TopDownInfo(pixels.width, rows, pixels.bits);
        void* bits = nullptr;
        const auto offset =
            static_cast<DWORD>(pixels.offset + static_cast<std::size_t>(top) * pixels.stride);
        ScopedBitmap section(
            CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, pixels.mapping, offset));
        if (!section)
            return false;
        {
            ScopedSelection selected(memoryDc, section.get());
            if (!selected)
                return false;
            DrawStripe(memoryDc, hemf, pixels, top, rows);
        }
        if (grey)
            GreyRows(static_cast<BYTE*>(bits), pixels.width, rows, pixels.stride, pixels.bits);
    }
    return TurnRowsOver(pixels);
}

int BandCount(int width, int height, std::size_t bandBytes) {
    const int rows = StripeRows(width, height, bandBytes / 4);
    return (height + rows - 1) / rows;
}

bool DrawInBands(HDC memoryDc, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                 std::size_t bandBytes) {
    const std::size_t bandStride = static_cast<std::size_t>(pixels.width) * 4;
    const int band = StripeRows(pixels.width, pixels.height, bandBytes / 4);
    BITMAPINFO info = TopDownInfo(pixels.width, band, 32);
    void* bits = nullptr;
    ScopedBitmap section(CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MappedRange out = MapRows(pixels);
    if (!section || !out)
        return false;
    ScopedSelection selected(memoryDc, section.get());
    if (!selected)
        return false;
    QImage picture(static_cast<uchar*>(bits), pixels.width, band,
                   static_cast<qsizetype>(bandStride), QImage::Format_RGB32);
    dib::EncodeTarget target;
    target.bitCount = pixels.bits;
    target.mapper = MapperFor(pixels.bits);
    auto* base = reinterpret_cast<BYTE*>(out.data());
    for (int top = 0; top < pixels.height; top += band) {
        const int rows = std::min(band, pixels.height - top);
        DrawStripe(memoryDc, hemf, pixels, top, rows);
        if (grey)
            GreyRows(static_cast<BYTE*>(bits), pixels.width, rows, bandStride, 32);
        // The band's used rows, counted from its bottom, land bottom first
        // at the file rows of page rows [top, top + rows).
        const std::size_t first = static_cast<std::size_t>(pixels.height - top - rows);
        std::span<BYTE> rowsOut(base + first * pixels.stride,
                                static_cast<std::size_t>(rows) * pixels.stride);
        if (dib::EncodeDibRows(picture, target, band - rows, rows, rowsOut) != rows)
            return false;
    }
    return true;
}

} // namespace orvella::raster
