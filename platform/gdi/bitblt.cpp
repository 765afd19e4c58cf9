/*
 * Carries out block transfers by describing the source pixels as a BlitSource and handing it, with
 * a logical target rectangle, to BlitToContext, which draws. The source comes from another context
 * through SourceFromContext or from DIB memory through DecodeDibSource. A destination with a
 * recorder gets its record before the drawing step, so a context without a painter is still
 * recorded. The DIB calls come in two stages: the public entry works out how many bytes the
 * caller's memory holds, and a Checked function does the work on a span of that size.
 */
#include "platform/gdi/bitblt.h"

#include "platform/dib/dib_decode.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_info.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <cstring>

using namespace orvella::gdi;
namespace dib = orvella::dib;

namespace {

// The functions returning int pass this FALSE on as a count of 0 scan lines.
BOOL Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Negative sizes are kept as they are, because BlitToContext reads mirroring from the direction of
// the rectangle.
QRectF LogicalRect(int x, int y, int w, int h) {
    return QRectF(x, y, w, h);
}

// Looks up src only when the operation reads source pixels: SRCCOPY (index 0xCC) needs a valid
// source context, DSTINVERT (0x55) does not, which is what lets PatBlt pass a null one.
BOOL FromContext(HDC dest, QRectF target, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                 DWORD rop) {
    auto dc = FindDC(dest);
    if (!dc)
        return FALSE;
    BYTE index = orvella::dib::RopIndex(rop);
    BlitSource source;
    BlitSource* used = nullptr;
    if (orvella::dib::RopUsesSource(index)) {
        auto from = FindDC(src);
        if (!from)
            return FALSE;
        if (!SourceFromContext(*from, xSrc, ySrc, wSrc, hSrc, source))
            return Invalid();
        used = &source;
    }
    // The recorder's area is in device units, while the recorded transfer keeps the logical
    // rectangle. used is null for an operation without a source.
    if (dc->recorder) {
        dc->recorder->AddArea(dc->ToDevice().mapRect(target));
        dc->recorder->Blt(target, rop, used);
    }
    return BlitToContext(*dc, target, used, rop);
}

} // namespace

namespace orvella::gdi {

// Selects brush just for the length of the PatBlt call and then puts the old one back. brush must
// not be null, as its handle is read when it differs from the selected one.
BOOL PatBltWithBrush(HDC hdc, const RECT& rect, const std::shared_ptr<Brush>& brush, DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // This shared pointer keeps the old brush object alive while it is swapped out, even if its
    // handle is deleted in the meantime.
    std::shared_ptr<Brush> saved = dc->state.brush;
    HGDIOBJ previous = HandleOf(saved);
    bool swap = brush != saved;
    if (swap)
        SelectObject(hdc, brush->handle);
    // right and bottom are exclusive: left 2 and right 5 fill 3 units.
    BOOL ok = PatBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rop);
    if (swap) {
        if (FindObject(previous))
            SelectObject(hdc, previous);
        else
            dc->state.brush = saved; // deleted while selected: restore silently
    }
    return ok;
}

} // namespace orvella::gdi

// There is no source context here, so an operation that reads one is refused: PATCOPY (index 0xF0)
// passes, SRCCOPY (0xCC) sets the error.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (dib::RopUsesSource(dib::RopIndex(rop)))
        return Invalid();
    return FromContext(hdc, LogicalRect(x, y, width, height), nullptr, 0, 0, 0, 0, rop);
}

// The source extent equals the target extent in logical units, so pixels are still stretched when
// the two contexts map logical units to device pixels differently.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return FromContext(dest, LogicalRect(x, y, width, height), src, xSrc, ySrc, width, height, rop);
}

// Under transforms that do not flip, sizes of opposite sign mirror the picture along that axis,
// while two negative sizes cancel out in FitSourceToImage.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop) {
    return FromContext(dest, LogicalRect(x, y, width, height), src, xSrc, ySrc, widthSrc, heightSrc,
                       rop);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
             HBITMAP mask, int xMask, int yMask, DWORD rop4) {
    // Without a mask the fore operation applies everywhere and the back code in the top byte is
    // dropped.
    if (!mask)
        return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop4 & 0x00FFFFFF);
    auto dc = FindDC(dest);
    auto bits = Find<Bitmap>(mask);
    if (!dc || !bits)
        return FALSE;
    if (bits->bitsPixel != 1)
        return Invalid();
    // Splits the pair so that RopIndex finds each index in the third byte. For SRCCOPY with
    // ROP_NOP, rop4 is 0xAACC0020: fore becomes 0x00CC0020 and back 0x00AAAA29, index 0xAA. The
    // low word of back is fixed, as BlitToContext reads nothing but its index.
    DWORD fore = rop4 & 0x00FFFFFF;
    DWORD back = ((rop4 >> 8) & 0x00FF0000) | 0x0000AA29;
    BlitSource source;
    BlitSource* used = nullptr;
    // One source serves both halves, so it is fetched if either of them reads it.
    if (dib::RopUsesSource(dib::RopIndex(fore)) || dib::RopUsesSource(dib::RopIndex(back))) {
        auto from = FindDC(src);
        if (!from)
            return FALSE;
        if (!SourceFromContext(*from, xSrc, ySrc, width, height, source))
            return Invalid();
        used = &source;
    }
    // xMask and yMask are pixels of the mask bitmap, unaffected by the transforms of the contexts.
    // The part is not scaled here; GeneralBlit stretches it over the target.
    QImage maskPart = bits->LogicalImage().copy(xMask, yMask, width, height);
    if (dc->recorder) {
        dc->recorder->AddArea(dc->ToDevice().mapRect(LogicalRect(x, y, width, height)));
        dc->recorder->MaskBlt(LogicalRect(x, y, width, height), rop4, used, maskPart);
    }
    return BlitToContext(*dc, LogicalRect(x, y, width, height), used, fore, &maskPart, back);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                    int widthSrc, int heightSrc, UINT transparent) {
    auto dc = FindDC(dest);
    auto from = FindDC(src);
    if (!dc || !from)
        return FALSE;
    // Unlike StretchBlt, negative sizes are an error here, so mirroring can come only from a
    // transform.
    if (width < 0 || height < 0 || widthSrc < 0 || heightSrc < 0)
        return Invalid();
    BlitSource source;
    if (!SourceFromContext(*from, xSrc, ySrc, widthSrc, heightSrc, source))
        return Invalid();
    // A 1-bit source keeps its own two colours instead of taking the destination's text and
    // background colours.
    source.monoFromContext = false;
    // Must come before KeyOut, so that the record holds the source pixels unchanged. The key
    // colour travels in the argument that otherwise carries the raster operation.
    if (dc->recorder) {
        dc->recorder->AddArea(dc->ToDevice().mapRect(LogicalRect(x, y, width, height)));
        dc->recorder->Blt(LogicalRect(x, y, width, height), transparent, &source,
                          EMR_TRANSPARENTBLT);
    }
    // Pixels of the key colour become fully transparent, and BlitToContext draws SRCCOPY with
    // SourceOver, which leaves the destination visible there.
    source.image = KeyOut(source.image, transparent);
    return BlitToContext(*dc, LogicalRect(x, y, width, height), &source, SRCCOPY);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, BLENDFUNCTION blend) {
    auto dc = FindDC(dest);
    auto from = FindDC(src);
    if (!dc || !from)
        return FALSE;
    if (width < 0 || height < 0 || widthSrc < 0 || heightSrc < 0 || blend.BlendOp != AC_SRC_OVER)
        return Invalid();
    BlitSource source;
    if (!SourceFromContext(*from, xSrc, ySrc, widthSrc, heightSrc, source))
        return Invalid();
    // Not null here: SourceFromContext has already failed for a context without a surface.
    Bitmap* surface = from->Surface();
    // Per-pixel alpha needs a 32-bit image; at other depths the source stays opaque and only
    // SourceConstantAlpha applies.
    if ((blend.AlphaFormat & AC_SRC_ALPHA) && surface->image.depth() == 32) {
        // The source's fourth byte is premultiplied alpha.
        QRect area = AlignedRect(from->ToDevice().mapRect(QRectF(xSrc, ySrc, widthSrc, heightSrc)));
        // area counts rows from the top of the picture, a bottom-up image from its end: in a
        // surface 100 high, y 10 and height 20 start at image row 70. The mirroring below turns
        // the part upright again.
        QRect rows = surface->bottomUp
                         ? QRect(area.x(), surface->Height() - area.y() - area.height(),
                                 area.width(), area.height())
                         : area;
        QImage part = surface->image.copy(rows);
        // Relabels the pixels without converting them. convertToFormat would treat the fourth byte
        // of an RGB32 image as unused and make each pixel opaque.
        part.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        source.image = surface->bottomUp ? part.mirrored(false, true) : part;
        // The part was cut exactly to area, so the source rectangle now covers all of it and no
        // longer the cut made by SourceFromContext.
        source.rect = QRectF(0, 0, part.width(), part.height());
    }
    if (dc->recorder) {
        DWORD packed;
        // The four one-byte fields fill one DWORD in memory order, which goes into the raster
        // operation argument of the record.
        std::memcpy(&packed, &blend, sizeof packed);
        dc->recorder->AddArea(dc->ToDevice().mapRect(LogicalRect(x, y, width, height)));
        dc->recorder->Blt(LogicalRect(x, y, width, height), packed, &source, EMR_ALPHABLEND);
    }
    QPainter* painter = dc->Painter();
    if (!painter)
        return TRUE;
    // Opacity multiplies with any per-pixel alpha: 128 gives about 0.5. It takes effect because
    // BlitToContext draws through the context's painter too, and it is reset whatever the result,
    // so that later drawing is not faded.
    painter->setOpacity(blend.SourceConstantAlpha / 255.0);
    BOOL ok = BlitToContext(*dc, LogicalRect(x, y, width, height), &source, SRCCOPY);
    painter->setOpacity(1.0);
    return ok;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                  int widthSrc, int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    DibInfo dibInfo;
    if (!info || !ReadDibInfo(info, usage, dibInfo))
        return Invalid();
    // Null bits give an empty span instead of an error, since an operation without a source needs
    // no pixels. Otherwise the caller's memory must hold at least imageBytes bytes.
    std::span<const BYTE> data(static_cast<const BYTE*>(bits),
                               bits ? dibInfo.layout.imageBytes : 0);
    return StretchDibChecked(hdc, xDest, yDest, widthDest, heightDest, xSrc, ySrc, widthSrc,
                             heightSrc, dibInfo, data, rop);
}

// On success returns the magnitude of heightSrc, not the rows that became visible: -20 gives 20
// even if the target is clipped.
int orvella::gdi::StretchDibChecked(HDC hdc, int xDest, int yDest, int widthDest, int heightDest,
                                    int xSrc, int ySrc, int widthSrc, int heightSrc,
                                    const DibInfo& info, std::span<const BYTE> data, DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    UINT usage = info.usage;
    if (dc->recorder) {
        EMRSTRETCHDIBITS fixed{};
        // The bounds are inclusive, so xDest 10 and width 5 end at 14. Adding in double keeps
        // large values from overflowing int before Saturate limits them.
        fixed.rclBounds = {xDest, yDest, Saturate(double(xDest) + widthDest - 1),
                           Saturate(double(yDest) + heightDest - 1)};
        fixed.xDest = xDest;
        fixed.yDest = yDest;
        fixed.xSrc = xSrc;
        fixed.ySrc = ySrc;
        fixed.cxSrc = widthSrc;
        fixed.cySrc = heightSrc;
        fixed.iUsageSrc = usage;
        fixed.dwRop = rop;
        fixed.cxDest = widthDest;
        fixed.cyDest = heightDest;
        dc->recorder->AddArea(
            dc->ToDevice().mapRect(LogicalRect(xDest, yDest, widthDest, heightDest)));
        dc->recorder->DibBits(fixed, info.header, data);
    }
    if (!dib::RopUsesSource(dib::RopIndex(rop))) {
        BlitToContext(*dc, LogicalRect(xDest, yDest, widthDest, heightDest), nullptr, rop);
        return Saturate(std::abs(double(heightSrc)));
    }
    // Checked only after operations without a source have returned, so empty data is an error just
    // where pixels are read.
    if (data.empty())
        return Invalid();
    BlitSource source;
    if (!DecodeDibSource(info, data, source))
        return 0;
    // Source rows count from the bottom of the picture, as DIB rows do.
    double top = info.layout.topDown ? ySrc : double(info.layout.height) - ySrc - heightSrc;
    // For a bottom-up DIB of 100 rows, ySrc 10 and heightSrc 20 give top 70, so rows 70 to 89 of
    // the decoded picture. A negative size is passed on and mirrors.
    source.rect = QRectF(xSrc, top, widthSrc, heightSrc);
    if (!BlitToContext(*dc, LogicalRect(xDest, yDest, widthDest, heightDest), &source, rop))
        return 0;
    return Saturate(std::abs(double(heightSrc)));
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    DibInfo dibInfo;
    if (!info || !bits || !ReadDibInfo(info, usage, dibInfo))
        return Invalid();
    // Caps the count at the picture's height, so a large scanLines does not claim more memory than
    // the picture has rows.
    UINT rows = std::min<UINT>(scanLines, static_cast<UINT>(dibInfo.layout.height));
    // Uncompressed rows all take stride bytes, so the given rows can be measured. Compressed rows
    // have no fixed length, which leaves the size of the whole image.
    std::size_t size =
        dibInfo.layout.compression == BI_RGB || dibInfo.layout.compression == BI_BITFIELDS
            ? dibInfo.layout.stride * rows
            : dibInfo.layout.imageBytes;
    return SetDibitsChecked(hdc, xDest, yDest, width, height, xSrc, ySrc, startScan, scanLines,
                            dibInfo, std::span(static_cast<const BYTE*>(bits), size));
}

// Returns the number of scan lines in the band after clamping, even when the requested rectangle
// touches few or none of them.
int orvella::gdi::SetDibitsChecked(HDC hdc, int xDest, int yDest, DWORD width, DWORD height,
                                   int xSrc, int ySrc, UINT startScan, UINT scanLines,
                                   const DibInfo& info, std::span<const BYTE> bits) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    UINT usage = info.usage;
    // Both are cast to int further down, which larger values would turn negative.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return Invalid();
    // Only the scan lines given are present; decode them as a bitmap of their own.
    UINT available = std::min<UINT>(scanLines, static_cast<UINT>(info.layout.height));
    if (startScan >= static_cast<UINT>(info.layout.height) || available == 0)
        return 0;
    // With height 100, startScan 90 and scanLines 20, only 10 lines remain above the start.
    available = std::min<UINT>(available, static_cast<UINT>(info.layout.height) - startScan);
    std::span<const BYTE> data = bits;
    if (info.layout.compression == BI_RGB || info.layout.compression == BI_BITFIELDS) {
        // Has to precede first(), which is undefined for a count beyond the span's size.
        if (bits.size() < info.layout.stride * available)
            return Invalid();
        data = bits.first(info.layout.stride * available);
    }
    if (dc->recorder) {
        EMRSETDIBITSTODEVICE fixed{};
        fixed.rclBounds = {xDest, yDest, Saturate(double(xDest) + width - 1),
                           Saturate(double(yDest) + height - 1)};
        fixed.xDest = xDest;
        fixed.yDest = yDest;
        fixed.xSrc = xSrc;
        fixed.ySrc = ySrc;
        fixed.cxSrc = static_cast<LONG>(width);
        fixed.cySrc = static_cast<LONG>(height);
        fixed.iUsageSrc = usage;
        fixed.iStartScan = startScan;
        // Records the clamped count, so that it agrees with the rows in data.
        fixed.cScans = available;
        dc->recorder->AddArea(dc->ToDevice().mapRect(
            LogicalRect(xDest, yDest, static_cast<int>(width), static_cast<int>(height))));
        dc->recorder->SetDibBits(fixed, info.header, data);
    }
    BlitSource source;
    // A copy with the height and size cut down makes the decoder treat the band as a complete
    // picture; info itself still describes the whole one.
    DibInfo band = info;
    band.layout.height = static_cast<LONG>(available);
    band.layout.imageBytes = data.size();
    if (!DecodeDibSource(band, data, source))
        return 0;
    // Source y counts from the bottom of the whole picture; the band starts
    // at startScan from the bottom.
    int bandBottom = static_cast<int>(startScan);
    // Bottom-up example: with startScan 40, 20 lines available, ySrc 45 and height 10, top is 20 -
    // 5 - 10 = 5, so band rows 5 to 14.
    int top = info.layout.topDown
                  ? ySrc - bandBottom
                  : static_cast<int>(available) - (ySrc - bandBottom) - static_cast<int>(height);
    // The rectangle may reach outside the band; FitSourceToImage trims it and shrinks the target
    // in proportion.
    source.rect = QRectF(xSrc, top, width, height);
    if (!BlitToContext(*dc,
                       LogicalRect(xDest, yDest, static_cast<int>(width), static_cast<int>(height)),
                       &source, SRCCOPY))
        return 0;
    return static_cast<int>(available);
}
