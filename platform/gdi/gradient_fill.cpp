/*
 * Paints gradient rectangles and triangles on a device context. GradientFill validates the mode,
 * the pointers and the mesh indices before anything is recorded or drawn, passes the call to the
 * context's recorder if there is one, and then paints if there is a painter. Rectangles become Qt
 * linear gradients, while triangles are interpolated into an image that is drawn in one go. The
 * triangles of one call draw on a shared pixel budget, and one that no longer fits is filled flat.
 */
#include "platform/gdi/gradient_fill.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <span>

using namespace orvella::gdi;

namespace {

// Above this many pixels a triangle is shaded at a lower resolution and
// scaled up: the shading is smooth, and a page-sized triangle at printer
// resolution would need gigabytes.
constexpr double kMaxShadedPixels = 1 << 22;
// Pixels one call may shade one by one; the triangles beyond take the mean
// of their corners, so a record of many large triangles cannot stall playback.
constexpr double kShadingBudget = 1 << 24;

struct Corner {
    QPointF at;
    double rgb[3];
};

// Dividing by 257 takes 65535 to exactly 255.0 and keeps fractions for the interpolation: 32768
// gives about 127.5.
Corner CornerOf(const TRIVERTEX& v, const QTransform& toDevice) {
    return {toDevice.map(QPointF(v.x, v.y)), {v.Red / 257.0, v.Green / 257.0, v.Blue / 257.0}};
}

QColor ColourOf(const TRIVERTEX& v) {
    return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8);
}

// The pixels the painter may change, in device pixels.
QRect PaintableArea(QPainter& painter) {
    // The clip bounds come in the painter's logical coordinates, which match device pixels only
    // while its transform is the identity.
    QRect area(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        area &= painter.clipBoundingRect().toAlignedRect();
    return area;
}

// The mean is rounded to the nearest value: corners of 255, 0 and 0 in one channel give 85.
void FlatTriangle(QPainter& painter, const Corner (&c)[3]) {
    int channel[3];
    for (int k = 0; k < 3; ++k)
        channel[k] =
            std::clamp(int(std::lround((c[0].rgb[k] + c[1].rgb[k] + c[2].rgb[k]) / 3)), 0, 255);
    QPainterPath path;
    path.addPolygon(QPolygonF({c[0].at, c[1].at, c[2].at}));
    painter.fillPath(path, QColor(channel[0], channel[1], channel[2]));
}

// Each colour interpolated across the triangle from its corners; pixels
// whose centre lies inside or on an edge are painted. Takes what it shades
// from budget.
void ShadeTriangle(QPainter& painter, const Corner (&c)[3], const QRect& area, double& budget) {
    const QPointF &a = c[0].at, &b = c[1].at, &d = c[2].at;
    // Twice the signed area of the triangle. Dividing by it makes the weights independent of the
    // winding. Corners on one line give about zero and have nothing to shade.
    const double det = (b.y() - d.y()) * (a.x() - d.x()) + (d.x() - b.x()) * (a.y() - d.y());
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return;
    const QRect pixels = QPolygonF({a, b, d}).boundingRect().toAlignedRect() & area;
    if (pixels.isEmpty())
        return;
    // Computed in double because the product of two int sides may overflow an int.
    const double full = double(pixels.width()) * pixels.height();
    // The square root spreads the reduction over both sides: 4096 by 4096 pixels is four times the
    // limit, so scale is 0.5 and 2048 by 2048 are shaded.
    const double scale = full > kMaxShadedPixels ? std::sqrt(kMaxShadedPixels / full) : 1.0;
    // The cost is what would really be shaded, so a triangle takes at most 2^22 and four of the
    // largest use up 2^24. One that does not fit leaves the budget as it is, and a smaller one
    // after it may still be shaded.
    if (std::min(full, kMaxShadedPixels) > budget) {
        FlatTriangle(painter, c);
        return;
    }
    budget -= std::min(full, kMaxShadedPixels);
    const int width = std::max(1, int(std::ceil(pixels.width() * scale)));
    const int height = std::max(1, int(std::ceil(pixels.height() * scale)));
    // The size of one image pixel in device pixels, exactly 1 when nothing is scaled down.
    const double stepX = double(pixels.width()) / width, stepY = double(pixels.height()) / height;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    // A new QImage has undefined contents. Pixels outside the triangle must be transparent to
    // leave the target as it was.
    image.fill(Qt::transparent);
    // The weights of a and b, and each channel, change by a constant step
    // from one pixel to the next.
    const double l0x = (b.y() - d.y()) / det * stepX, l1x = (d.y() - a.y()) / det * stepX;
    double chanX[3];
    for (int k = 0; k < 3; ++k)
        chanX[k] = l0x * (c[0].rgb[k] - c[2].rgb[k]) + l1x * (c[1].rgb[k] - c[2].rgb[k]);
    // Slightly below zero, so that rounding in the running sums does not drop pixels whose centre
    // lies on an edge.
    const double edge = -1e-9;
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        const double x = pixels.left() + 0.5 * stepX, y = pixels.top() + (row + 0.5) * stepY;
        // The weights start afresh on each row, which keeps the rounding error of the repeated
        // additions within one row. The third corner's weight is what the two leave of 1.
        double l0 = ((b.y() - d.y()) * (x - d.x()) + (d.x() - b.x()) * (y - d.y())) / det;
        double l1 = ((d.y() - a.y()) * (x - d.x()) + (a.x() - d.x()) * (y - d.y())) / det;
        double chan[3];
        // The added 0.5 turns the truncation by int() below into rounding to the nearest value.
        for (int k = 0; k < 3; ++k)
            chan[k] = l0 * (c[0].rgb[k] - c[2].rgb[k]) + l1 * (c[1].rgb[k] - c[2].rgb[k]) +
                      c[2].rgb[k] + 0.5;
        for (int col = 0; col < width; ++col) {
            if (l0 >= edge && l1 >= edge && 1.0 - l0 - l1 >= edge)
                out[col] = qRgb(std::clamp(int(chan[0]), 0, 255), std::clamp(int(chan[1]), 0, 255),
                                std::clamp(int(chan[2]), 0, 255));
            l0 += l0x;
            l1 += l1x;
            for (int k = 0; k < 3; ++k)
                chan[k] += chanX[k];
        }
    }
    if (scale == 1.0)
        painter.drawImage(pixels.topLeft(), image);
    else
        painter.drawImage(QRectF(pixels), image);
}

// The gradient runs from a to b even when b lies left of or above a, so each colour stays with its
// vertex; only the box is normalized.
void ShadeRect(QPainter& painter, const TRIVERTEX& a, const TRIVERTEX& b, bool horizontal,
               const QTransform& toDevice) {
    const QRectF box = toDevice.mapRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized());
    const QPointF start = toDevice.map(QPointF(a.x, a.y));
    const QPointF stop = toDevice.map(horizontal ? QPointF(b.x, a.y) : QPointF(a.x, b.y));
    QLinearGradient gradient(start, stop);
    gradient.setColorAt(0, ColourOf(a));
    gradient.setColorAt(1, ColourOf(b));
    painter.fillRect(box, gradient);
}

} // namespace

BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG nVertex, const void* mesh, ULONG nMesh,
                  ULONG mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    const ULONG corners = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (mode > GRADIENT_FILL_TRIANGLE || (nVertex && !vertices) || (nMesh && !mesh)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The mesh is read as a flat run of ULONGs, two or three to a shape, which is how both mesh
    // structs are laid out.
    std::span<const ULONG> indices(static_cast<const ULONG*>(mesh), std::size_t(nMesh) * corners);
    // The lookups below index the vertices unchecked and rely on this test. One bad index refuses
    // the whole call.
    if (std::any_of(indices.begin(), indices.end(), [&](ULONG i) { return i >= nVertex; })) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QTransform toDevice = dc->ToDevice();
    std::span<const TRIVERTEX> used(vertices, nVertex);
    // The bounds cover only vertices the mesh uses, but the record gets the full vertex array
    // because the indices refer to it. An empty mesh adds no bounds yet is still recorded.
    if (dc->recorder) {
        QPolygonF points;
        for (ULONG i : indices)
            points << toDevice.map(QPointF(used[i].x, used[i].y));
        QRectF box = points.boundingRect();
        if (!points.isEmpty())
            dc->recorder->AddBounds(box);
        dc->recorder->Gradient(AlignedRect(box), used, indices, mode);
    }
    QPainter* painter = dc->Painter();
    if (!painter)
        return TRUE;
    painter->save();
    // Source-over lets the transparent pixels around a shaded triangle leave the target unchanged,
    // whatever mode the painter was in.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Smoothed edges would blend with the background and show seams between triangles that share
    // an edge.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect area = PaintableArea(*painter);
    double budget = kShadingBudget;
    for (std::size_t at = 0; at < indices.size(); at += corners) {
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const Corner c[3] = {CornerOf(used[indices[at]], toDevice),
                                 CornerOf(used[indices[at + 1]], toDevice),
                                 CornerOf(used[indices[at + 2]], toDevice)};
            ShadeTriangle(*painter, c, area, budget);
        } else {
            ShadeRect(*painter, used[indices[at]], used[indices[at + 1]],
                      mode == GRADIENT_FILL_RECT_H, toDevice);
        }
    }
    painter->restore();
    return TRUE;
}
