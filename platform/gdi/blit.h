// The one routine that puts source pixels, pattern and raster operation
// onto a context's surface; the block-transfer calls and playback use it.
#pragma once

#include "platform/gdi/device_context.h"

#include <QImage>
#include <QRectF>

namespace orvella::gdi {

struct BlitSource {
    // Top row first: RGB32, premultiplied ARGB32 (transparent pixels keep the
    // destination), or Format_Mono for a 1-bit bitmap.
    QImage image;
    // The source pixels used, in image coordinates.
    QRectF rect;
    // A 1-bit device bitmap takes the destination's text and background
    // colours; a 1-bit DIB keeps its colour table.
    bool monoFromContext = false;
    // The source context's background colour, for colour to 1-bit copies.
    COLORREF bkColor = RGB(255, 255, 255);
};

// Cuts the source rectangle to the pixels the image has, and the
// destination with it in proportion; false when nothing is left. Negative
// source sizes become a mirrored destination.
bool FitSourceToImage(BlitSource& source, QRectF& dest);

// The source's pixels under its rectangle as colour pixels the destination
// understands (RGB32, or premultiplied ARGB32 when the source has alpha).
QImage PrepareSource(const DeviceContext& dc, const BlitSource& src, bool mirrorX, bool mirrorY);

// Draws into the logical rectangle (negative sizes mirror). With mask, the
// fore operation applies where the mask bit is 1 and backRop where it is 0.
BOOL BlitToContext(DeviceContext& dc, const QRectF& destLogical, const BlitSource* source,
                   DWORD rop, const QImage* mask = nullptr, DWORD backRop = 0);

// The pixels of a memory context's bitmap under a logical rectangle.
bool SourceFromContext(DeviceContext& src, int x, int y, int width, int height, BlitSource& out);

// A mask as 1-bit pixels: 1 where the given image's grey is 128 or more.
QImage MonoMask(const QImage& mask);

// The image with every pixel of the key colour made transparent.
QImage KeyOut(const QImage& image, COLORREF key);

// The surface's pixels of a device rectangle, top row first, as RGB32.
QImage ReadSurface(const Bitmap& surface, const QRect& device);

} // namespace orvella::gdi
