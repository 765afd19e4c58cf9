// Block transfers onto a parallelogram: the source rectangle turned,
// sheared or mirrored onto three corners of the destination.
#pragma once

#include "platform/gdi/blit.h"

#include <QImage>
#include <QPointF>
#include <QTransform>
#include <array>

// points: where the source rectangle's top-left, top-right and bottom-left
// corners land. mask (a 1-bit bitmap, may be NULL) keeps the destination
// where its bit is 0.
BOOL PlgBlt(HDC dest, const POINT* points, HDC src, int xSrc, int ySrc, int width, int height,
            HBITMAP mask, int xMask, int yMask);

namespace orvella::gdi {

// Source pixels ready to be placed: the picture, its mask (Format_Mono of
// the picture's size, or null) and where its pixels land in logical units.
struct PlacedPicture {
    QImage picture;
    QImage mask;
    QTransform toLogical;
};

// mask (may be nullptr) copies where its grey is 128 or more; its pixel at
// maskOrigin lies under the top-left pixel of source.rect, one to one. Only
// the pixels the source image has are placed. False when nothing is to be
// placed (no such pixels, or a flat source).
bool PlaceSource(const DeviceContext& dc, const std::array<QPointF, 3>& corners,
                 const BlitSource& source, const QImage* mask, QPoint maskOrigin,
                 PlacedPicture& out);
// Draws the picture through its placement and the context's transform.
void DrawPlaced(DeviceContext& dc, const PlacedPicture& placed);
// Places, records on a metafile context, and draws.
void BlitToCorners(DeviceContext& dc, const std::array<QPointF, 3>& corners,
                   const BlitSource& source, const QImage* mask, QPoint maskOrigin);

} // namespace orvella::gdi
