/*
 * Greys an image in place, one scan line at a time because 24-bit rows may end in padding.
 * Premultiplied pixels stay valid: the mean of three channels that do not exceed alpha does not
 * exceed it either. Other formats are refused before any pixel changes.
 */
#include "platform/dib/grey.h"

#include "platform/dib/refuse.h"

namespace orvella::dib {

BOOL ConvertToGrey(QImage& image) {
    const QImage::Format format = image.format();
    const int width = image.width();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = GreyOf(row[x]);
        }
        return TRUE;
    }
    if (format == QImage::Format_BGR888 || format == QImage::Format_RGB888) {
        // The mean does not care which byte is red.
        for (int y = 0; y < image.height(); ++y) {
            uchar* p = image.scanLine(y);
            for (int x = 0; x < width; ++x, p += 3) {
                // The sum is formed as int, so it cannot wrap at 255: 10, 20 and 31 give 61 / 3 =
                // 20.
                auto g = static_cast<uchar>((p[0] + p[1] + p[2]) / 3);
                p[0] = p[1] = p[2] = g;
            }
        }
        return TRUE;
    }
    return Refuse(ERROR_INVALID_PARAMETER);
}

} // namespace orvella::dib
