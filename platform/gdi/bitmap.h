// Bitmaps: device-dependent ones and DIB sections, whose pixels the caller
// sees directly.
#pragma once

#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/objects.h"

#include <QImage>
#include <QTransform>
#include <atomic>
#include <functional>

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Matches the bitmap the device context holds: a memory context with no
// bitmap of its own gives a 1-bit bitmap, as callers of this call expect.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

namespace orvella::gdi {

class Bitmap : public GdiObject {
  public:
    ~Bitmap() override;
    DWORD ObjectType() const override { return OBJ_BITMAP; }

    int Width() const { return image.width(); }
    int Height() const { return image.height(); }
    // Maps device pixels of the picture to rows of image.
    QTransform SurfaceTransform() const;
    // The picture top-down: Format_Mono for 1-bit bitmaps, RGB32 otherwise.
    QImage LogicalImage() const;
    BITMAP Describe() const;
    // Writes shadow pixels back to the caller's bits where the depth needs it.
    void Flush();

    // What is drawn on: the caller's memory for DIB sections of 1, 16, 24 and
    // 32 bits, a 32-bit shadow for 4 and 8 bits.
    QImage image;
    int bitsPixel = 32;
    bool bottomUp = false;
    void* bits = nullptr;
    int stride = 0;
    std::function<void(Bitmap&)> writeBack;
    std::function<void()> release;
    // Held by a memory context; claimed atomically, so two threads cannot
    // select one bitmap at once. Never set on the shared stock bitmap.
    std::atomic<bool> selected{false};
};

std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel);
// The stock 1 x 1 monochrome bitmap of a fresh memory context.
std::shared_ptr<Bitmap> StockBitmap();

} // namespace orvella::gdi
