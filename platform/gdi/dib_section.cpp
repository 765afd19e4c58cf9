/*
 * Gives callers direct access to a bitmap's pixels, copies bitmaps back out as DIB rows and turns
 * packed DIBs into pattern brushes. A section's image either views the shared memory in place or,
 * when ViewBits finds no matching Qt format, is a 32-bit shadow with a writeBack callback that
 * encodes drawn pixels into that memory. Drawing and the caller's bits therefore agree only after
 * a flush, which is why reading rows back begins with one. Brushes keep a decoded image for
 * painting and a copy of the DIB bytes beside it.
 */
#include "platform/gdi/dib_section.h"

#include "platform/dib/color_tables.h"
#include "platform/dib/dib_decode.h"
#include "platform/dib/dib_encode.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_info.h"
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/last_error.h"

#include <cstdlib>
#include <cstring>

using namespace orvella::gdi;
namespace dib = orvella::dib;

namespace {

// Pixels above this are refused before any allocation.
constexpr std::size_t kMaxSectionPixels = std::size_t{1} << 30;

// Yields the 0 that GetDIBits returns on failure, so a bad argument is refused in one statement.
int Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// A 32-bit shadow written back as indices after drawing.
void WriteIndices(Bitmap& bitmap, const std::vector<QRgb>& table) {
    // The target holds just a pointer to the mapper, so the mapper has to stay alive until
    // EncodeDibRows returns.
    dib::ColorMapper mapper(table);
    dib::EncodeTarget target;
    target.bitCount = bitmap.bitsPixel;
    target.mapper = &mapper;
    target.topDown = !bitmap.bottomUp;
    QImage picture = bitmap.LogicalImage();
    // Widened before multiplying, so that a large stride times height is not computed in int.
    std::size_t size = static_cast<std::size_t>(bitmap.stride) * bitmap.Height();
    dib::EncodeDibRows(picture, target, 0, bitmap.Height(),
                       std::span(static_cast<BYTE*>(bitmap.bits), size));
}

// The image that views the caller's bits, or a null image when the depth
// needs a shadow.
QImage ViewBits(void* bits, const dib::DibLayout& layout) {
    // QImage does not copy memory handed to it this way, so the bits must outlive the image. Rows
    // keep their order in memory, which leaves a bottom-up picture upside down in the view;
    // readers have to consult bottomUp.
    auto* data = static_cast<uchar*>(bits);
    int w = layout.width, h = layout.height;
    auto bpl = static_cast<qsizetype>(layout.stride);
    const dib::ChannelMasks& m = layout.masks;
    switch (layout.bitCount) {
    case 32:
        if (m.red == 0x00FF0000 && m.green == 0x0000FF00 && m.blue == 0x000000FF)
            return QImage(data, w, h, bpl, QImage::Format_RGB32);
        // Other mask layouts have no matching format here; the null image sends CreateDIBSection
        // to the shadow.
        return {};
    case 24:
        // A 24-bit DIB stores blue first, then green, then red, which is the byte order of BGR888.
        return QImage(data, w, h, bpl, QImage::Format_BGR888);
    case 16:
        // The masks tell the two 16-bit layouts apart: five bits for each channel, or six for
        // green.
        if (m.red == 0x7C00 && m.green == 0x03E0 && m.blue == 0x001F)
            return QImage(data, w, h, bpl, QImage::Format_RGB555);
        if (m.red == 0xF800 && m.green == 0x07E0 && m.blue == 0x001F)
            return QImage(data, w, h, bpl, QImage::Format_RGB16);
        return {};
    case 1: {
        QImage mono(data, w, h, bpl, QImage::Format_Mono);
        // A mono view holds indices, so without the DIB's two colours Qt could not turn them into
        // the right pixels.
        mono.setColorTable(QList<QRgb>(layout.colors.begin(), layout.colors.end()));
        return mono;
    }
    default:
        return {};
    }
}

} // namespace

// Checks the header, obtains the memory, then builds a view or a shadow over it. The bitmap's
// release callback owns the memory, whether mapped or allocated.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared before any check, so a failing call leaves the caller with null and not a stale
    // pointer.
    if (bits)
        *bits = nullptr;
    // A null context is accepted; a handle that is given but unknown is not.
    std::shared_ptr<DeviceContext> dc = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !dc)
        return nullptr;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibInfo dibInfo;
    // Run-length data is refused because the size below, stride times height, holds for
    // uncompressed rows. A picture of 32768 by 32768 is exactly 2^30 pixels and still passes; one
    // more column does not.
    if (!ReadDibInfo(info, usage, dibInfo) ||
        (dibInfo.layout.compression != BI_RGB && dibInfo.layout.compression != BI_BITFIELDS) ||
        static_cast<std::size_t>(dibInfo.layout.width) * dibInfo.layout.height >
            kMaxSectionPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::size_t size = dibInfo.layout.stride * static_cast<std::size_t>(dibInfo.layout.height);
    auto bitmap = std::make_shared<Bitmap>();
    if (section) {
        auto range = std::make_shared<orvella::MappedRange>(
            orvella::MapMappingRange(section, offset, size, true));
        if (!*range || range->size() < size)
            return nullptr;
        bitmap->bits = range->data();
        // The callback holds the last reference to the mapping once this function returns, so the
        // range stays mapped until release runs or is destroyed.
        bitmap->release = [range]() mutable { range.reset(); };
    } else {
        // Zeroed memory gives the section a defined start, which also matters to the shadow
        // decoded from it below.
        void* memory = std::calloc(size, 1);
        if (!memory) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        bitmap->bits = memory;
        bitmap->release = [memory] { std::free(memory); };
    }
    bitmap->bitsPixel = dibInfo.layout.bitCount;
    bitmap->bottomUp = !dibInfo.layout.topDown;
    bitmap->stride = static_cast<int>(dibInfo.layout.stride);
    bitmap->image = ViewBits(bitmap->bits, dibInfo.layout);
    if (bitmap->image.isNull()) {
        // Depths QPainter cannot draw on get a 32-bit shadow, decoded from the
        // bits now and written back when drawing is flushed.
        dib::DecodedDib decoded;
        dib::DecodeOptions options;
        options.usage = usage;
        std::span<const BYTE> data(static_cast<const BYTE*>(bitmap->bits), size);
        if (!dib::DecodeDibBits(dibInfo.layout, data, options, decoded))
            return nullptr;
        // The shadow keeps its rows in the order of the bits, so bottomUp means the same for it as
        // for a view.
        bitmap->image = bitmap->bottomUp ? decoded.image.mirrored(false, true) : decoded.image;
        bitmap->image = bitmap->image.convertToFormat(QImage::Format_RGB32);
        std::vector<QRgb> table = dibInfo.layout.colors;
        // More than 8 bits here means masks that ViewBits has no format for, so the pixels go back
        // through those same masks.
        if (dibInfo.layout.bitCount > 8) {
            dib::ChannelMasks masks = dibInfo.layout.masks;
            // The masks are captured by value because dibInfo is gone when the callback runs. The
            // bitmap comes in as an argument; capturing its shared pointer would make it own
            // itself and keep it alive.
            bitmap->writeBack = [masks](Bitmap& b) {
                dib::EncodeTarget target;
                target.bitCount = b.bitsPixel;
                target.compression = BI_BITFIELDS;
                target.masks = masks;
                target.topDown = !b.bottomUp;
                std::size_t n = static_cast<std::size_t>(b.stride) * b.Height();
                dib::EncodeDibRows(b.LogicalImage(), target, 0, b.Height(),
                                   std::span(static_cast<BYTE*>(b.bits), n));
            };
        } else {
            bitmap->writeBack = [table](Bitmap& b) { WriteIndices(b, table); };
        }
    }
    // Handed out after the last step that returns null, so the caller gets no pointer to a section
    // that was not built.
    if (bits)
        *bits = bitmap->bits;
    return AddTyped<HBITMAP>(bitmap);
}

// Three uses share this call: a zero bit count describes the bitmap, null bits complete the
// header, and otherwise rows are encoded. The header is rewritten for the whole bitmap even when
// few rows are asked for.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
    auto dc = FindDC(hdc);
    auto bitmap = Find<Bitmap>(hbm);
    if (!dc || !bitmap)
        return 0;
    // The fields used below sit at BITMAPINFOHEADER offsets, which a shorter core header does not
    // share.
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return Invalid();
    bitmap->Flush();
    BITMAPINFOHEADER& h = info->bmiHeader;
    int height = bitmap->Height();
    if (h.biBitCount == 0) {
        // Describe the bitmap only.
        h.biWidth = bitmap->Width();
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->bitsPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(dib::DibStride(bitmap->Width(), h.biBitCount) * height);
        return height;
    }
    int bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return Invalid();
    if (h.biCompression != BI_RGB &&
        !(h.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return Invalid();
    h.biWidth = bitmap->Width();
    // The sign asks for the row order and must be read before biHeight is overwritten.
    bool topDown = h.biHeight < 0;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biSizeImage = static_cast<DWORD>(dib::DibStride(bitmap->Width(), bitCount) * height);
    auto colors = dib::StandardColors(bitCount);
    // The caller's BITMAPINFO needs room for the whole table. Zero in biClrUsed then means the
    // full count for the depth.
    if (bitCount <= 8 && usage == DIB_RGB_COLORS) {
        for (std::size_t i = 0; i < colors.size(); ++i)
            info->bmiColors[i] = dib::ToRgbQuad(colors[i]);
        h.biClrUsed = 0;
    }
    dib::EncodeTarget target;
    target.bitCount = bitCount;
    target.topDown = topDown;
    if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        // The three masks lie where a colour table would start.
        std::memcpy(masks, info->bmiColors, sizeof masks);
        if (!masks[0] && !masks[1] && !masks[2]) {
            // None asked for: 5-6-5 or 8-8-8, handed back so the bits can be read.
            const bool narrow = bitCount == 16;
            masks[0] = narrow ? 0xF800u : 0x00FF0000u;
            masks[1] = narrow ? 0x07E0u : 0x0000FF00u;
            masks[2] = narrow ? 0x001Fu : 0x000000FFu;
            std::memcpy(info->bmiColors, masks, sizeof masks);
        }
        target.compression = BI_BITFIELDS;
        target.masks = {masks[0], masks[1], masks[2], 0};
    }
    if (!bits)
        return height;
    // Checked first so that the subtraction below cannot wrap. With height 100, start 90 and 20
    // lines, 10 rows are returned.
    if (start >= static_cast<UINT>(height))
        return 0;
    UINT rows = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    std::size_t stride = dib::DibStride(bitmap->Width(), bitCount);
    return dib::EncodeDibRows(bitmap->LogicalImage(), target, static_cast<int>(start),
                              static_cast<int>(rows),
                              std::span(static_cast<BYTE*>(bits), stride * rows));
}

namespace orvella::gdi {

// Besides the decoded pattern, the brush keeps header and bits joined in packedDib; dibHeaderBytes
// marks where the bits begin.
std::shared_ptr<Brush> MakeDibPatternBrush(std::span<const BYTE> header, std::span<const BYTE> bits,
                                           UINT usage, bool mono) {
    dib::DecodeOptions options;
    options.usage = usage;
    std::vector<QRgb> palette = DefaultPaletteColors();
    options.palette = palette;
    // The header has not been parsed yet, so the limit is taken as for RLE8 whatever compression
    // it names.
    options.maxPixels = PixelLimit(BI_RLE8, bits.size());
    dib::DecodedDib decoded;
    if (!dib::DecodeDib(header, bits, options, decoded))
        return nullptr;
    auto brush = MakeBrush(BS_DIBPATTERNPT, 0, 0);
    brush->usage = usage;
    // The layout's lengths are capped by what was passed in, so the copies stay inside both spans.
    std::size_t headerBytes = std::min(header.size(), decoded.layout.headerBytes);
    std::size_t bitsBytes = std::min(bits.size(), decoded.layout.imageBytes);
    brush->dibHeaderBytes = headerBytes;
    brush->packedDib.assign(header.begin(), header.begin() + headerBytes);
    brush->packedDib.insert(brush->packedDib.end(), bits.begin(), bits.begin() + bitsBytes);
    // A 1-bit brush from a monochrome record draws in text and background colour.
    brush->monoPattern = mono && decoded.layout.bitCount == 1;
    brush->pattern =
        brush->monoPattern ? decoded.image.convertToFormat(QImage::Format_Mono) : decoded.image;
    if (brush->monoPattern) {
        // Index 0 is the table's first colour whatever it is.
        QImage indices(decoded.image.size(), QImage::Format_Mono);
        // Indices are rebuilt by comparing colours, with alpha forced on both sides. For a table
        // of white then black, white pixels become 0 and black ones 1.
        QRgb first = decoded.layout.colors.empty() ? qRgb(0, 0, 0) : decoded.layout.colors[0];
        for (int y = 0; y < indices.height(); ++y)
            for (int x = 0; x < indices.width(); ++x)
                indices.setPixel(
                    x, y, (decoded.image.pixel(x, y) | 0xFF000000) == (first | 0xFF000000) ? 0 : 1);
        brush->pattern = indices;
    }
    return brush;
}

} // namespace orvella::gdi

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
    if (!packedDib) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* info = static_cast<const BITMAPINFO*>(packedDib);
    dib::DibLayout layout;
    // No length comes with the pointer, so it is worked out from the header's own fields; the
    // caller must supply that many readable bytes, with the bits directly after them.
    std::span<const BYTE> header(static_cast<const BYTE*>(packedDib), DibHeaderLength(info, usage));
    if (!dib::ReadDibLayout(header, usage, {}, layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* bytes = static_cast<const BYTE*>(packedDib);
    // Passing false for mono lets a 1-bit DIB keep its own colours.
    auto brush =
        MakeDibPatternBrush(std::span(bytes, layout.headerBytes),
                            std::span(bytes + layout.headerBytes, layout.imageBytes), usage, false);
    return brush ? AddTyped<HBRUSH>(brush) : nullptr;
}
