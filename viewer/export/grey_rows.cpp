/*
 * Turns pixel rows grey in place. 16-bit rows are unpacked and repacked here, while 24-bit and
 * 32-bit rows are wrapped in a QImage over the same memory and passed to the shared grey
 * conversion.
 */
#include "viewer/export/grey_rows.h"

#include "platform/dib/grey.h"

#include <QImage>

namespace orvella::raster {

namespace {

// A 5-bit channel widened to 8 bits the way the painter reads it back.
constexpr int Widen5(int v) {
    // Repeating the top bits at the bottom maps the full range: 31 becomes 255, 16 becomes 132 and
    // 0 stays 0.
    return (v << 3) | (v >> 2);
}

void Grey555(BYTE* rows, int width, int count, std::size_t stride) {
    for (int y = 0; y < count; ++y) {
        BYTE* p = rows + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 2) {
            // The low byte comes first, read byby byte so that rows need no alignment.
            const int v = p[0] | (p[1] << 8);
            const int sum = Widen5((v >> 10) & 31) + Widen5((v >> 5) & 31) + Widen5(v & 31);
            // Pure red (31, 0, 0) widens to a sum of 255, a mean of 85 and a 5-bit grey of 10,
            // packed as 10570. The unused top bit ends up clear.
            const int g = (sum / 3) >> 3;
            const int packed = (g << 10) | (g << 5) | g;
            p[0] = static_cast<BYTE>(packed);
            p[1] = static_cast<BYTE>(packed >> 8);
        }
    }
}

} // namespace

void GreyRows(BYTE* rows, int width, int count, std::size_t stride, int bits) {
    if (bits == 16) {
        Grey555(rows, width, count, stride);
        return;
    }
    if (bits != 24 && bits != 32)
        return;
    // The view does not own the rows, and the explicit stride makes it skip the padding at their
    // ends.
    QImage view(rows, width, count, static_cast<qsizetype>(stride),
                bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
    dib::ConvertToGrey(view);
}

} // namespace orvella::raster
