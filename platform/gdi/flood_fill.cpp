/*
 * Floods outward from one device pixel and paints the result with the context's brush in a single
 * path fill. ExtFloodFill maps the logical point to a pixel, builds the colour test over Pixels
 * and a map of where the clip allows painting, and hands both to Spread, which gathers the
 * matching runs as rectangles. Nothing is painted until the search has ended, so the pixels being
 * tested do not change under it. A recording context stores the call before any pixel is looked
 * at.
 */
#include "platform/gdi/flood_fill.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QPainterPath>
#include <vector>

using namespace orvella::gdi;

namespace {

// These formats hold one QRgb in four bytes per pixel, which the cast in Pixels::At depends on.
bool Is32Bit(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The pixels the fill looks at, top row first: a memory context's bitmap or
// an image the context paints on. 32-bit pixels are read in place, since a
// page may be large; other depths are read from a copy.
class Pixels {
  public:
    explicit Pixels(DeviceContext& dc) {
        if (Bitmap* surface = dc.Surface()) {
            m_bottomUp = surface->bottomUp;
            if (Is32Bit(surface->image))
                m_image = &surface->image;
            else
                m_copy = ReadSurface(*surface, QRect(0, 0, surface->Width(), surface->Height()));
        } else if (dc.Kind() == DcKind::Device && dc.device &&
                   dc.device->devType() == QInternal::Image) {
            auto* image = static_cast<const QImage*>(dc.device);
            if (Is32Bit(*image))
                m_image = image;
            else
                m_copy = image->convertToFormat(QImage::Format_RGB32);
        }
        // Both copying branches leave m_image null and land here. The copy has its top row first,
        // so the surface's own row order must not be applied to it again.
        if (!m_image) {
            m_bottomUp = false;
            m_image = &m_copy;
        }
    }
    bool Readable() const { return !m_image->isNull(); }
    QSize Size() const { return m_image->size(); }
    QRgb At(int x, int y) const {
        int row = m_bottomUp ? m_image->height() - 1 - y : y;
        // The top byte is dropped so that alpha, or the unused byte of RGB32, cannot make equal
        // colours differ.
        return reinterpret_cast<const QRgb*>(m_image->constScanLine(row))[x] & 0x00FFFFFF;
    }

  private:
    const QImage* m_image = nullptr;
    QImage m_copy;
    bool m_bottomUp = false;
};

// Where the clip lets the fill go, one flag per pixel.
std::vector<bool> Allowed(const DeviceContext& dc, QSize size) {
    std::optional<QRegion> clip = dc.EffectiveClip();
    // Without a clip every flag starts true. With one they start false and only its rectangles are
    // opened, so an empty clip allows nothing.
    std::vector<bool> allowed(static_cast<std::size_t>(size.width()) * size.height(), !clip);
    if (!clip)
        return allowed;
    QRect image(QPoint(0, 0), size);
    for (const QRect& r : *clip) {
        // Cutting to the image keeps the index in range; a rectangle wholly outside gives an empty
        // part and the loops do not run.
        QRect part = r & image;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                allowed[static_cast<std::size_t>(y) * size.width() + x] = true;
    }
    return allowed;
}

// Scan-line fill of the 4-connected pixels that pass; each filled run of a
// row becomes a rectangle of the returned outline.
template <class Passes>
QPainterPath Spread(QSize size, QPoint start, std::vector<bool>& open, Passes passes) {
    const int width = size.width();
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    // The open flag is tested first, so a pixel already filled or clipped away costs no colour
    // test.
    auto fillable = [&](int x, int y) { return open[at(x, y)] && passes(x, y); };
    QPainterPath filled;
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        QPoint p = seeds.back();
        seeds.pop_back();
        // A seed may have been filled through another run since it was pushed, so it is tested
        // again here.
        if (!fillable(p.x(), p.y()))
            continue;
        int left = p.x(), right = p.x();
        while (left > 0 && fillable(left - 1, p.y()))
            --left;
        while (right + 1 < width && fillable(right + 1, p.y()))
            ++right;
        // Closing the run before looking at the neighbouring rows is what makes the search end: no
        // pixel can be filled twice.
        for (int x = left; x <= right; ++x)
            open[at(x, p.y())] = false;
        // If pixels 2 to 5 pass, the rectangle starts at 2 and is 4 wide. If 2, 3 and 5 pass in
        // the row above, it gets seeds at 2 and 5.
        filled.addRect(left, p.y(), right - left + 1, 1);
        for (int y : {p.y() - 1, p.y() + 1}) {
            if (y < 0 || y >= size.height())
                continue;
            // One seed per run of fillable pixels next to this one.
            for (int x = left; x <= right; ++x)
                if (fillable(x, y) && (x == left || !fillable(x - 1, y)))
                    seeds.emplace_back(x, y);
        }
    }
    return filled;
}

} // namespace

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->recorder) {
        // The point is recorded in logical units, as the caller gave it.
        dc->recorder->FloodFill(POINT{x, y}, color, type);
        return TRUE;
    }
    Pixels pixels(*dc);
    if (!pixels.Readable()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    QPointF device = dc->ToDevice().map(QPointF(x, y));
    QPoint start(RoundSat(device.x()), RoundSat(device.y()));
    const QSize size = pixels.Size();
    if (!QRect(QPoint(0, 0), size).contains(start))
        return FALSE;
    const QRgb key = ColorOf(color).rgb() & 0x00FFFFFF;
    const bool border = type == FLOODFILLBORDER;
    // A surface fill passes pixels equal to the key; a border fill inverts the test and passes
    // those that differ.
    auto passes = [&](int px, int py) { return (pixels.At(px, py) == key) != border; };
    if (!passes(start.x(), start.y()))
        return FALSE;
    std::vector<bool> open = Allowed(*dc, size);
    // Spread would return an empty path for a clipped start; testing here reports it as FALSE
    // instead.
    if (!open[static_cast<std::size_t>(start.y()) * size.width() + start.x()])
        return FALSE;
    QPainterPath filled = Spread(size, start, open, passes);
    FillDevicePath(*dc, filled, *dc->state.brush, R2_COPYPEN);
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) {
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}
