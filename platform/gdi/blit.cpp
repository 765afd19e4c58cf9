/*
 * Combines source, brush and destination pixels under a raster operation. BlitToContext drives the
 * work: FitSourceToImage trims the source to pixels that exist, DeviceRect finds the target
 * pixels, and PrepareSource cuts and converts the source. The trimming must come first, because
 * the cut follows the trimmed rectangle. It then takes the simplest route that gives the result: a
 * QPainter composition mode, a brush fill, or GeneralBlit, which reads the destination back and
 * computes each pixel. SourceFromContext and KeyOut build sources for the callers beforehand.
 */
#include "platform/gdi/blit.h"

#include "platform/dib/rop.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/saturate.h"

#include <QPainter>
#include <cmath>

namespace orvella::gdi {
namespace {

using Mode = QPainter::CompositionMode;

// Raster operations that QPainter computes exactly on 32-bit targets.
bool SourceMode(BYTE index, Mode& mode) {
    // Each index listed depends on source and destination alone. For 0x44, bits 2 and 6 are set,
    // both with s = 1 and d = 0, hence source and not destination. 0xCC uses SourceOver so that
    // transparent pixels and the painter's opacity count; for opaque pixels it is a plain copy.
    // mode stays unset when the result is false.
    switch (index) {
    case 0xCC:
        mode = Mode::CompositionMode_SourceOver;
        return true;
    case 0xEE:
        mode = Mode::RasterOp_SourceOrDestination;
        return true;
    case 0x88:
        mode = Mode::RasterOp_SourceAndDestination;
        return true;
    case 0x66:
        mode = Mode::RasterOp_SourceXorDestination;
        return true;
    case 0x44:
        mode = Mode::RasterOp_SourceAndNotDestination;
        return true;
    case 0x33:
        mode = Mode::RasterOp_NotSource;
        return true;
    case 0x11:
        mode = Mode::RasterOp_NotSourceAndNotDestination;
        return true;
    case 0xBB:
        mode = Mode::RasterOp_NotSourceOrDestination;
        return true;
    default:
        return false;
    }
}

// Maps just two corners, so the rectangle is exact only without rotation or shear. Rounding edges
// rather than sizes lets neighbouring rectangles meet without a gap.
QRect DeviceRect(const QRectF& logical, const QTransform& t, bool& mirrorX, bool& mirrorY) {
    QPointF a = t.map(logical.topLeft());
    QPointF b = t.map(logical.bottomRight());
    mirrorX = b.x() < a.x();
    mirrorY = b.y() < a.y();
    // A mirrored extent covers the pixels from its start back to one past
    // its end: x = 3 and width -4 are pixels 3 down to 0.
    int left = RoundSat(std::min(a.x(), b.x())) + (mirrorX ? 1 : 0);
    // In the example above the ends map to 3 and -1; adding 1 to both gives left 0 and right 4, a
    // width of 4.
    int right = RoundSat(std::max(a.x(), b.x())) + (mirrorX ? 1 : 0);
    int top = RoundSat(std::min(a.y(), b.y())) + (mirrorY ? 1 : 0);
    int bottom = RoundSat(std::max(a.y(), b.y())) + (mirrorY ? 1 : 0);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

QImage PrepareSource(const DeviceContext& dc, const BlitSource& src, bool mirrorX, bool mirrorY) {
    QRect want = AlignedRect(src.rect);
    QImage part = src.image.copy(want);
    // Bits from a context take the destination's colours: 0 becomes the text colour, 1 the
    // background colour. Other 1-bit images keep their own colour table.
    if (part.format() == QImage::Format_Mono || part.format() == QImage::Format_MonoLSB) {
        if (src.monoFromContext)
            part.setColorTable(
                {ColorOf(dc.state.textColor).rgb(), ColorOf(dc.state.bkColor).rgb()});
        part = part.convertToFormat(QImage::Format_RGB32);
    } else if (dc.BitsPixel() == 1) {
        // Colour to 1 bit: the source's background colour becomes white.
        QImage mono = part.convertToFormat(QImage::Format_RGB32);
        // The alpha byte is set on both sides, so that the comparison depends on colour alone.
        QRgb bk = ColorOf(src.bkColor).rgb() | 0xFF000000;
        for (int y = 0; y < mono.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(mono.scanLine(y));
            for (int x = 0; x < mono.width(); ++x)
                row[x] = (row[x] | 0xFF000000) == bk ? 0xFFFFFFFF : 0xFF000000;
        }
        part = mono;
    } else if (part.format() != QImage::Format_ARGB32_Premultiplied) {
        part = part.convertToFormat(QImage::Format_RGB32);
    }
    // The device rectangle has a positive size, so mirroring has to be done in the pixels.
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    return part;
}

namespace {

// The part under area of an image stretched over device, as RGB32; only
// area's pixels are made, however large device is.
QImage StretchedPart(const QImage& image, const QRect& device, const QRect& area) {
    QImage part(area.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and the drawn image may not reach every pixel.
    part.fill(Qt::black);
    QPainter p(&part);
    p.setCompositionMode(Mode::CompositionMode_Source);
    // Moves the target so that area's corner becomes the origin: with device starting at x 0 and
    // area at 200, drawing begins at -200 and the painter clips the rest.
    p.drawImage(QRectF(device.translated(-area.topLeft())), image);
    return part;
}

// Every ternary operation, pixel by pixel, over the surface's own pixels.
void GeneralBlit(DeviceContext& dc, QPainter& painter, const QRect& device, const QImage* source,
                 BYTE fore, const QImage* mask, BYTE back) {
    Bitmap* surface = dc.Surface();
    if (!surface)
        return;
    // Limits the work to pixels the surface has, which also bounds the temporary images below.
    QRect area = device & QRect(0, 0, surface->Width(), surface->Height());
    if (area.isEmpty())
        return;
    QImage dst = ReadSurface(*surface, area);
    QImage src;
    if (source)
        src = StretchedPart(*source, device, area);
    QImage pat(area.size(), QImage::Format_RGB32);
    {
        // The enclosing block ends this painter before the rows of pat are read.
        QPainter p(&pat);
        QBrush brush = BrushForDevice(dc, *dc.state.brush);
        // Shifts the pattern by area's offset, so that it lines up as if painted on the whole
        // surface.
        brush.setTransform(brush.transform() * QTransform::fromTranslate(-area.x(), -area.y()));
        // A null brush counts as black, giving the operation pattern bits of 0.
        p.fillRect(pat.rect(), dc.state.brush->style == BS_NULL ? QBrush(Qt::black) : brush);
    }
    QImage maskPart;
    if (mask)
        maskPart = StretchedPart(*mask, device, area);
    QImage other;
    // ApplyRop3Row overwrites its destination, so the back operation needs its own copy of the
    // original pixels.
    if (mask)
        other = dst.copy();
    for (int y = 0; y < area.height(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        const QRgb* s = source ? reinterpret_cast<const QRgb*>(src.constScanLine(y)) : nullptr;
        const auto* p = reinterpret_cast<const QRgb*>(pat.constScanLine(y));
        dib::ApplyRop3Row(fore, d, s, p, area.width());
        if (mask) {
            auto* o = reinterpret_cast<QRgb*>(other.scanLine(y));
            dib::ApplyRop3Row(back, o, s, p, area.width());
            // Light mask pixels, grey 128 and up, keep the fore result; darker ones take the back
            // result.
            for (int x = 0; x < area.width(); ++x)
                if (qGray(maskPart.pixel(x, y)) < 128)
                    d[x] = o[x];
        }
    }
    // The result already includes the old destination, so it replaces the pixels instead of
    // blending with them.
    painter.setCompositionMode(Mode::CompositionMode_Source);
    painter.drawImage(area.topLeft(), dst);
}

} // namespace

// Trims source.rect to the image and moves dest by the same proportion, so the scale stays as
// requested. Returns false, with nothing to draw, when no source pixel is left.
bool FitSourceToImage(BlitSource& source, QRectF& dest) {
    QRectF& src = source.rect;
    // A negative source size is turned positive and dest is flipped with it: x 10 with width -4
    // becomes x 6 with width 4. Each source edge keeps its target edge, and the mirroring now
    // shows in dest alone.
    if (src.width() < 0) {
        src = QRectF(src.right(), src.top(), -src.width(), src.height());
        dest = QRectF(dest.right(), dest.top(), -dest.width(), dest.height());
    }
    if (src.height() < 0) {
        src = QRectF(src.left(), src.bottom(), src.width(), -src.height());
        dest = QRectF(dest.left(), dest.bottom(), dest.width(), -dest.height());
    }
    QRectF inside = src & QRectF(QPointF(0, 0), QSizeF(source.image.size()));
    if (inside.isEmpty() || src.width() <= 0 || src.height() <= 0)
        return false;
    // Source x -2 and width 10 on an image 8 wide, drawn to x 0 and width 20, has scale 2: the
    // source becomes 0 to 8 and the target starts at 4 with width 16.
    double sx = dest.width() / src.width(), sy = dest.height() / src.height();
    dest = QRectF(dest.left() + (inside.left() - src.left()) * sx,
                  dest.top() + (inside.top() - src.top()) * sy, inside.width() * sx,
                  inside.height() * sy);
    src = inside;
    return true;
}

// Uses the same grey threshold of 128 as GeneralBlit, so a pixel falls on the same side in both.
QImage MonoMask(const QImage& mask) {
    QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    QImage mono(grey.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < grey.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            mono.setPixel(x, y, qGray(row[x]) >= 128 ? 1 : 0);
    }
    return mono;
}

// The alpha byte is left out of the comparison, and a matching pixel becomes 0, fully transparent
// in premultiplied form.
QImage KeyOut(const QImage& image, COLORREF key) {
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRgb k = ColorOf(key).rgb() & 0x00FFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((p[x] & 0x00FFFFFF) == k)
                p[x] = 0;
    }
    return keyed;
}

// device counts rows from the top. In a bottom-up surface 50 high, rows 5 to 14 are image rows 35
// to 44 in reverse order, hence the mirroring.
QImage ReadSurface(const Bitmap& surface, const QRect& device) {
    QImage part;
    if (surface.bottomUp)
        part = surface.image
                   .copy(QRect(device.x(), surface.Height() - device.y() - device.height(),
                               device.width(), device.height()))
                   .mirrored(false, true);
    else
        part = surface.image.copy(device);
    return part.convertToFormat(QImage::Format_RGB32);
}

// False means the context has no surface. A region entirely off the surface still returns true,
// with a null image.
bool SourceFromContext(DeviceContext& src, int x, int y, int width, int height, BlitSource& out) {
    Bitmap* surface = src.Surface();
    if (!surface)
        return false;
    QTransform t = src.ToDevice();
    QPointF from = t.map(QPointF(x, y));
    // Added in double, since x + width could overflow int.
    QPointF to = t.map(QPointF(double(x) + width, double(y) + height));
    // Only the pixels the surface has are copied; the rectangle keeps its
    // direction, so a negative size still mirrors.
    QRect part = AlignedRect(QRectF(from, to)) & QRect(0, 0, surface->Width(), surface->Height());
    // A 1-bit surface goes through LogicalImage to stay Format_Mono; ReadSurface would make it
    // RGB32, and PrepareSource could no longer apply the destination's text and background
    // colours.
    out.image = part.isEmpty()            ? QImage()
                : surface->bitsPixel == 1 ? surface->LogicalImage().copy(part)
                                          : ReadSurface(*surface, part);
    // Relative to the copied part, and possibly larger than it: without scaling, x -3 and width 10
    // give -3 to 7, which FitSourceToImage trims later.
    out.rect = QRectF(from - QPointF(part.topLeft()), to - QPointF(part.topLeft()));
    out.monoFromContext = surface->bitsPixel == 1;
    out.bkColor = src.state.bkColor;
    return true;
}

// Returns FALSE only when the operation reads a source and there is no image for it; having
// nothing to draw counts as success.
BOOL BlitToContext(DeviceContext& dc, const QRectF& requested, const BlitSource* given, DWORD rop,
                   const QImage* mask, DWORD backRop) {
    QRectF destLogical = requested;
    BlitSource fitted;
    const BlitSource* source = nullptr;
    if (given && !given->image.isNull()) {
        // Works on a copy, because trimming changes the rectangle and the caller's source must
        // stay as it was.
        fitted = *given;
        if (!FitSourceToImage(fitted, destLogical))
            return TRUE; // the source holds none of the pixels asked for
        source = &fitted;
    }
    BYTE index = dib::RopIndex(rop);
    // Index 0xAA leaves the destination as it is, but with a mask the back operation may still
    // change it.
    if (index == 0xAA && !mask)
        return TRUE;
    QPainter* painter = dc.Painter();
    if (!painter)
        return TRUE; // nothing to draw on: measured or recorded only
    QTransform t = dc.ToDevice();
    bool mirrorX = false, mirrorY = false;
    QRect device = DeviceRect(destLogical, t, mirrorX, mirrorY);
    if (device.isEmpty())
        return TRUE;
    // With a mask, the back operation can need the source even if the fore one does not.
    bool usesSource =
        dib::RopUsesSource(index) || (mask && dib::RopUsesSource(dib::RopIndex(backRop)));
    if (usesSource && (!source || source->image.isNull()))
        return FALSE;
    QImage prepared = usesSource ? PrepareSource(dc, *source, mirrorX, mirrorY) : QImage();
    bool smooth = dc.state.stretchMode == HALFTONE || dc.antialias;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->setRenderHint(QPainter::Antialiasing, false);
    Mode mode;
    if (!mask && usesSource && SourceMode(index, mode) && !dib::RopUsesPattern(index)) {
        painter->setCompositionMode(mode);
        if (t.type() > QTransform::TxScale) {
            // Rotated or sheared placement: drawn through the transform.
            QTransform saved = painter->transform();
            // device describes only an upright rectangle, so here the logical one is drawn with t
            // combined into the painter's transform, which is restored afterwards.
            painter->setTransform(t, true);
            painter->drawImage(destLogical.normalized(), prepared);
            painter->setTransform(saved);
        } else {
            painter->drawImage(QRectF(device), prepared);
        }
        return TRUE;
    }
    if (!mask && !usesSource && !dib::RopUsesDestination(index) && dib::RopUsesPattern(index) &&
        index == 0xF0) {
        FillDevicePath(
            dc,
            [&] {
                QPainterPath p;
                p.addRect(device);
                return p;
            }(),
            *dc.state.brush, R2_COPYPEN);
        return TRUE;
    }
    // These four need no source and fit a two-operand line mode: 0x5A XORs the selected brush with
    // the destination, 0x55 inverts it whatever the brush colour, and 0x00 and 0xFF fill with
    // solid black or white.
    if (!mask && !usesSource &&
        (index == 0x00 || index == 0xFF || index == 0x55 || index == 0x5A)) {
        Brush solid;
        solid.color = index == 0xFF ? RGB(255, 255, 255) : 0;
        const Brush& brush = index == 0x5A ? *dc.state.brush : solid;
        int rop2 = index == 0x55 ? R2_NOT : index == 0x5A ? R2_XORPEN : R2_COPYPEN;
        QPainterPath p;
        p.addRect(device);
        FillDevicePath(dc, p, brush, rop2);
        return TRUE;
    }
    QImage maskImage;
    // Mirrored in the same way as the prepared source, so that mask and source pixels stay
    // matched.
    if (mask)
        maskImage = mirrorX || mirrorY ? mask->mirrored(mirrorX, mirrorY) : *mask;
    GeneralBlit(dc, *painter, device, usesSource ? &prepared : nullptr, index,
                mask ? &maskImage : nullptr, dib::RopIndex(backRop));
    return TRUE;
}

} // namespace orvella::gdi
