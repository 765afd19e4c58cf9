// BI_RLE8 and BI_RLE4: runs, literal stretches, line ends, deltas and the
// end mark. Pixels the stream skips stay unwritten.
#include "platform/dib/decode_parts.h"
#include "platform/dib/refuse.h"

#include <algorithm>
#include <cstdint>

namespace orvella::dib {

namespace {

constexpr BYTE kEscape = 0;
constexpr BYTE kEndOfLine = 0;
constexpr BYTE kEndOfBitmap = 1;
constexpr BYTE kDelta = 2;

// Index images with a mask of written pixels; positions count rows from the
// bottom, as the stream does.
class Canvas {
  public:
    Canvas(const DibLayout& layout, QImage& indices, QImage& written)
        : width_(layout.width), height_(layout.height), indices_(indices), written_(written) {}

    // Writes pixels x .. x + count - 1 of row y; pixel k has index at(k).
    template <typename F> void Put(std::int64_t x, std::int64_t y, int count, F at) {
        if (y >= height_ || x >= width_)
            return;
        const int row = static_cast<int>(height_ - 1 - y);
        uchar* idx = indices_.scanLine(row);
        uchar* mask = written_.scanLine(row);
        const int end = static_cast<int>(std::min<std::int64_t>(x + count, width_));
        for (int px = static_cast<int>(x), k = 0; px < end; ++px, ++k) {
            idx[px] = static_cast<uchar>(at(k));
            const auto bit = static_cast<uchar>(0x80 >> (px & 7));
            // Deltas and line ends move x and y only forward, but counting first writes alone
            // keeps count_ equal to the number of distinct pixels whatever the calls.
            if (!(mask[px >> 3] & bit)) {
                mask[px >> 3] |= bit;
                ++count_;
            }
        }
    }
    std::int64_t Written() const { return count_; }

  private:
    std::int64_t width_, height_;
    QImage& indices_;
    QImage& written_;
    std::int64_t count_ = 0;
};

// Walks the stream; false when a delta or literal stretch runs past its end.
bool Walk(std::span<const BYTE> s, bool four, std::int64_t height, Canvas& canvas) {
    std::size_t pos = 0;
    std::int64_t x = 0, y = 0;
    // A stream may stop without an end mark: running out of byte pairs, or climbing past the top
    // row, ends the walk with success.
    while (pos + 2 <= s.size() && y < height) {
        const BYTE first = s[pos], second = s[pos + 1];
        pos += 2;
        if (first != kEscape) {
            canvas.Put(x, y, first, [&](int k) {
                // A four-bit run alternates two indices, high half first: 0x12 gives 1, 2, 1, 2.
                return four ? (k & 1 ? second & 0x0F : second >> 4) : second;
            });
            // x may pass the right edge; it does not wrap to the next row, and Put drops the
            // excess.
            x += first;
        } else if (second == kEndOfLine) {
            x = 0;
            ++y;
        } else if (second == kEndOfBitmap) {
            return true;
        } else if (second == kDelta) {
            if (pos + 2 > s.size())
                return false;
            x += s[pos];
            y += s[pos + 1];
            pos += 2;
        } else {
            const std::size_t bytes = four ? (second + 1u) / 2 : second;
            // Only the data bytes are required, not the padding. If the padding is absent at the
            // very end, pos passes the size by one and the loop condition stops the walk.
            if (bytes > s.size() - pos)
                return false;
            const BYTE* data = s.data() + pos;
            canvas.Put(x, y, second, [&](int k) {
                return four ? (k & 1 ? data[k >> 1] & 0x0F : data[k >> 1] >> 4) : data[k];
            });
            x += second;
            // Five four-bit pixels take 3 bytes and advance pos by 4.
            pos += (bytes + 1) & ~std::size_t{1}; // stretches end on a 16-bit boundary
        }
    }
    return true;
}

} // namespace

// Decodes to indices first and colours them afterwards, since the image's format depends on
// whether the stream wrote every pixel. Rows are taken as bottom-up, which holds because
// ReadDibLayout refuses top-down compressed pictures.
BOOL DecodeRle(const DibLayout& layout, std::span<const BYTE> bits, bool keepIndices,
               DecodedDib& out) {
    QImage indices, written;
    if (!AllocateImage(layout, QImage::Format_Indexed8, indices) ||
        !AllocateImage(layout, QImage::Format_Mono, written))
        return FALSE;
    indices.fill(0);
    indices.setColorTable(QList<QRgb>(layout.colors.begin(), layout.colors.end()));
    // Canvas counts a pixel only when its mask bit is clear, so the mask must start at zero.
    written.fill(0);
    written.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    Canvas canvas(layout, indices, written);
    if (!Walk(bits, layout.compression == BI_RLE4, layout.height, canvas))
        return Refuse(ERROR_INVALID_DATA);
    const bool complete =
        canvas.Written() == static_cast<std::int64_t>(layout.width) * layout.height;
    const auto format = complete ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (!AllocateImage(layout, format, out.image))
        return FALSE;
    for (int y = 0; y < layout.height; ++y) {
        const uchar* idx = indices.constScanLine(y);
        const uchar* mask = written.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(out.image.scanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            const bool set = complete || (mask[x >> 3] & (0x80 >> (x & 7)));
            // Skipped pixels become transparent; the value 0 is valid in the premultiplied format
            // chosen for an incomplete picture.
            dst[x] = set ? layout.colors[idx[x]] : 0;
        }
    }
    // Handed out only when pixels were skipped, so a complete picture leaves out.written
    // untouched.
    if (!complete)
        out.written = written;
    if (keepIndices)
        out.indices = indices;
    return TRUE;
}

} // namespace orvella::dib
