/*
 * Draws a rectangle of source pixels onto the parallelogram spanned by three destination corners,
 * with an optional 1-bit mask. PlgBlt checks its handles and builds a BlitSource; BlitToCorners
 * has PlaceSource turn that into one PlacedPicture, which goes to the recorder, if there is one,
 * and then to DrawPlaced. Picture, mask and transform travel together in that struct, so what is
 * recorded and what is drawn come from the same pixels.
 */
#include "platform/gdi/parallelogram_blit.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QPainter>

namespace orvella::gdi {
namespace {

// The picture with the pixels the mask keeps made transparent.
QImage Masked(const QImage& picture, const QImage& mask) {
    // In a premultiplied format the value 0 is fully transparent, so clearing a pixel drops it.
    // The mask must cover the whole picture, since it is read at the same coordinates.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (mask.pixelIndex(x, y) == 0)
                row[x] = 0;
    }
    return out;
}

} // namespace

bool PlaceSource(const DeviceContext& dc, const std::array<QPointF, 3>& corners,
                 const BlitSource& source, const QImage* mask, QPoint maskOrigin,
                 PlacedPicture& out) {
    const QRectF& r = source.rect;
    if (source.image.isNull() || r.width() == 0 || r.height() == 0)
        return false;
    // Only the pixels the source has are placed. The rectangle keeps its
    // direction: a negative width runs leftwards from its start, and so
    // mirrors onto the corners.
    QRect inside = AlignedRect(r.normalized()) & source.image.rect();
    if (inside.isEmpty())
        return false;
    BlitSource part = source;
    part.rect = QRectF(inside);
    out.picture = PrepareSource(dc, part, false, false);
    if (out.picture.isNull())
        return false;
    QPointF across = corners[1] - corners[0], down = corners[2] - corners[0];
    // u and v tell how far into the rectangle the first existing pixel lies. With r.left() -10,
    // width 40 and an image starting at 0, u is 10/40, so the picture starts a quarter of the way
    // along the top edge. With left 30 and width -30, u is 1: it starts at the second corner and
    // runs back.
    double u = (inside.left() - r.left()) / r.width(), v = (inside.top() - r.top()) / r.height();
    QPointF start = corners[0] + u * across + v * down;
    out.toLogical = QTransform(across.x() / r.width(), across.y() / r.width(),
                               down.x() / r.height(), down.y() / r.height(), start.x(), start.y());
    // Pixels cut off at the left or top move the mask start by the same amount, which keeps mask
    // and picture aligned: ten lost columns skip ten mask columns.
    QPoint maskAt = maskOrigin + inside.topLeft() - AlignedRect(r.normalized()).topLeft();
    out.mask = mask ? MonoMask(mask->copy(QRect(maskAt, inside.size()))) : QImage();
    return true;
}

void DrawPlaced(DeviceContext& dc, const PlacedPicture& placed) {
    QPainter* painter = dc.Painter();
    if (!painter)
        return; // nothing to draw on: measured or recorded only
    painter->save();
    // SourceOver lets the pixels cleared by Masked leave the destination alone, whatever mode the
    // painter had before; restore brings that mode back.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform,
                           dc.state.stretchMode == HALFTONE || dc.antialias);
    // Qt applies the left factor first: picture pixels to logical units, then to the device. The
    // true argument combines this with the transform the painter already has.
    painter->setTransform(placed.toLogical * dc.ToDevice(), true);
    painter->drawImage(QPointF(0, 0),
                       placed.mask.isNull() ? placed.picture : Masked(placed.picture, placed.mask));
    painter->restore();
}

void BlitToCorners(DeviceContext& dc, const std::array<QPointF, 3>& corners,
                   const BlitSource& source, const QImage* mask, QPoint maskOrigin) {
    PlacedPicture placed;
    if (!PlaceSource(dc, corners, source, mask, maskOrigin, placed))
        return; // the source holds no pixels to place
    if (dc.recorder)
        dc.recorder->PlgBlt(placed);
    DrawPlaced(dc, placed);
}

} // namespace orvella::gdi

using namespace orvella::gdi;

BOOL PlgBlt(HDC dest, const POINT* points, HDC src, int xSrc, int ySrc, int width, int height,
            HBITMAP mask, int xMask, int yMask) {
    auto dc = FindDC(dest);
    auto from = FindDC(src);
    if (!dc || !from)
        return FALSE;
    std::shared_ptr<Bitmap> maskBits;
    if (mask && !(maskBits = Find<Bitmap>(mask)))
        return FALSE;
    if (!points || (maskBits && maskBits->bitsPixel != 1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BlitSource source;
    if (!SourceFromContext(*from, xSrc, ySrc, width, height, source)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QImage maskImage = maskBits ? maskBits->LogicalImage() : QImage();
    std::array<QPointF, 3> corners{QPointF(points[0].x, points[0].y),
                                   QPointF(points[1].x, points[1].y),
                                   QPointF(points[2].x, points[2].y)};
    BlitToCorners(*dc, corners, source, maskBits ? &maskImage : nullptr, QPoint(xMask, yMask));
    return TRUE;
}
