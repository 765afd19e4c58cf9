/*
 * Allocates bitmaps and presents their pixels the same way whatever the row order in memory.
 * MakeBitmap checks the size and fills a black image of 1 or 32 bits; the public Create functions
 * then add it to the object table to obtain a handle. Code that needs upright rows goes through
 * SurfaceTransform for drawing or LogicalImage for reading.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/device_context.h"
#include "platform/kernel/last_error.h"

#include <algorithm>
#include <cstring>

namespace orvella::gdi {

// Widths and heights above this are refused before any allocation.
constexpr int kMaxBitmapSide = 1 << 16;

Bitmap::~Bitmap() {
    image = QImage(); // drop the view before the memory goes
    if (release)
        release();
}

// Flips y about the image height: in a bottom-up bitmap 100 high, edge 0 maps to 100 and edge 100
// to 0.
QTransform Bitmap::SurfaceTransform() const {
    if (!bottomUp)
        return {};
    return QTransform(1, 0, 0, -1, 0, image.height());
}

QImage Bitmap::LogicalImage() const {
    // copy() takes pixels of its own, where plain assignment would go on viewing the memory behind
    // image.
    QImage picture = bottomUp ? image.mirrored(false, true) : image.copy();
    if (bitsPixel == 1)
        return picture.format() == QImage::Format_Mono
                   ? picture
                   : picture.convertToFormat(QImage::Format_Mono);
    return picture.convertToFormat(QImage::Format_RGB32);
}

BITMAP Bitmap::Describe() const {
    BITMAP bm{};
    bm.bmWidth = Width();
    bm.bmHeight = Height();
    // A stride of 0 means none was set, so the row size is computed with padding to 16 bits: 17
    // pixels of 1 bit take 4 bytes.
    bm.bmWidthBytes = stride ? stride : ((Width() * bitsPixel + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitsPixel);
    bm.bmBits = bits;
    return bm;
}

void Bitmap::Flush() {
    if (writeBack)
        writeBack(*this);
}

std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    // Any depth other than 1 is stored as 32 bits.
    bitmap->bitsPixel = bitsPixel == 1 ? 1 : 32;
    if (bitsPixel == 1) {
        bitmap->image = QImage(width, height, QImage::Format_Mono);
        bitmap->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        bitmap->image.fill(0);
    } else {
        bitmap->image = QImage(width, height, QImage::Format_RGB32);
        bitmap->image.fill(Qt::black);
    }
    // QImage reports a failed allocation as a null image, on which the calls above do nothing.
    if (bitmap->image.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return bitmap;
}

std::shared_ptr<Bitmap> StockBitmap() {
    // Built once, on first use, and never freed, so it stays valid during static destruction.
    static std::shared_ptr<Bitmap>* stock = [] {
        auto* b = new std::shared_ptr<Bitmap>(MakeBitmap(1, 1, 1));
        (*b)->stock = true;
        AddObject(*b);
        return b;
    }();
    return *stock;
}

} // namespace orvella::gdi

using namespace orvella::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = MakeBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!bitmap)
        return nullptr;
    if (bits) {
        // Device-dependent rows are padded to 16 bits.
        int rowBytes = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
        const BYTE* src = static_cast<const BYTE*>(bits);
        for (int y = 0; y < height; ++y) {
            uchar* dst = bitmap->image.scanLine(y);
            std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(rowBytes),
                                      static_cast<std::size_t>(bitmap->image.bytesPerLine()));
            // Copies the shorter of the two row sizes, because QImage pads rows to 32 bits: a
            // 1-pixel mono row has 2 bytes in src and 4 in the image.
            std::memcpy(dst, src + static_cast<std::size_t>(y) * rowBytes, n);
        }
    }
    return AddTyped<HBITMAP>(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    auto bitmap = MakeBitmap(width, height, dc->BitsPixel() == 1 ? 1 : 32);
    return bitmap ? AddTyped<HBITMAP>(bitmap) : nullptr;
}
