/*
 * Brings two images to one small size on white and averages their channel differences pixel by
 * pixel. The size comes from the first image alone, so the second is stretched if its proportions
 * differ. If either image is null, the result keeps its defaults, with ok false.
 */
#include "bench/render/image_compare.h"

#include <QPainter>
#include <cstdlib>

namespace orvella::bench {

namespace {

QImage OnWhite(const QImage& image, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

bool Blank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

Comparison Compare(const QImage& first, const QImage& second, int box) {
    Comparison c;
    if (first.isNull() || second.isNull())
        return c;
    // With a box of 100, a 2480 x 3508 page becomes 70 x 100. A 1 x 2000 strip would get width 0,
    // so each side is raised to at least 1.
    const QSize size = first.size().scaled(box, box, Qt::KeepAspectRatio).expandedTo({1, 1});
    const QImage a = OnWhite(first, size), b = OnWhite(second, size);
    long long sum = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    c.ok = true;
    c.meanDifference = static_cast<double>(sum) / (3.0 * size.width() * size.height());
    c.firstBlank = Blank(first.scaled(size));
    c.secondBlank = Blank(second.scaled(size));
    return c;
}

} // namespace orvella::bench
