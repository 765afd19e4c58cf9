/*
 * Writes rows of a picture as uncompressed DIB bits in a chosen depth. EncodeDibRows settles the
 * masks, checks the target and the buffer, and brings the needed rows into a 32-bit format. It
 * then hands them one at a time to a RowWriter, which packs 24-bit pixels directly, maps low
 * depths through a ColorMapper and places the other depths by mask.
 */
#include "platform/dib/dib_encode.h"

#include "platform/dib/channel_masks.h"
#include "platform/dib/refuse.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvella::dib {

namespace {

bool TargetValid(const EncodeTarget& t, const ChannelMasks& masks) {
    switch (t.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return t.compression == BI_RGB;
    case 16:
    case 32:
        return t.compression == BI_RGB ||
               (t.compression == BI_BITFIELDS && MasksValid(masks, t.bitCount));
    default:
        return false;
    }
}

// Going through memcpy allows any alignment; output rows of 3-byte pixels need not start on a word
// boundary for the caller's buffer.
std::uint32_t Load(const BYTE* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(BYTE* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// Blue, green and red of 32-bit pixels, four pixels to three words at a
// time: the hot step of most rendered pages.
void PackRow24(const QRgb* pixels, int width, BYTE* out) {
    // On a little-endian machine a QRgb lies in memory as blue, green, red, alpha, so its first
    // three bytes are already in DIB order.
    const BYTE* src = reinterpret_cast<const BYTE*>(pixels);
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 16, out += 12) {
        const std::uint32_t a = Load(src), b = Load(src + 4), c = Load(src + 8), d = Load(src + 12);
        // The first word takes all of a and the blue of b, the second the rest of b with blue and
        // green of c, the third the red of c and all of d. The shifts and masks drop the alpha
        // bytes.
        Store(out, (a & 0xFFFFFFu) | (b << 24));
        Store(out + 4, ((b >> 8) & 0xFFFFu) | (c << 16));
        Store(out + 8, ((c >> 16) & 0xFFu) | (d << 8));
    }
    // A width of 10 leaves two pixels here. Copying exactly 3 bytes keeps the last one from
    // writing past the row.
    for (; x < width; ++x, src += 4, out += 3)
        std::memcpy(out, src, 3);
}

void PutLe(BYTE* p, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

// Writes one row of pixels in the target's depth; padding bytes and the
// unused bits of the last byte are 0.
class RowWriter {
  public:
    // The writer keeps references to the target and its mapper, so both must outlive it. The index
    // buffer is needed only below 8 bits, where several indices share a byte.
    RowWriter(const EncodeTarget& target, const ChannelMasks& masks, int width)
        : target_(target),
          mapper_(target.mapper ? *target.mapper : ColorMapper::Standard(target.bitCount)),
          red_(ChannelOf(masks.red)), green_(ChannelOf(masks.green)), blue_(ChannelOf(masks.blue)),
          indices_(target.bitCount < 8 ? static_cast<std::size_t>(width) : 0) {}

    void Write(const QRgb* src, int width, bool opaque, BYTE* out, std::size_t stride) {
        if (target_.bitCount == 24) {
            const std::size_t used = static_cast<std::size_t>(width) * 3;
            PackRow24(src, width, out);
            // PackRow24 has set every pixel byte, so only the padding needs clearing.
            std::memset(out + used, 0, stride - used);
            return;
        }
        // This must come before WriteIndices, which ORs the packed indices into the bytes.
        std::memset(out, 0, stride);
        switch (target_.bitCount) {
        case 1:
        case 4:
        case 8:
            WriteIndices(src, width, out);
            break;
        default:
            WriteMasked(src, width, opaque, out);
            break;
        }
    }

  private:
    void WriteIndices(const QRgb* src, int width, BYTE* out) {
        if (target_.bitCount == 8) {
            mapper_.MapRow(src, width, out);
            return;
        }
        mapper_.MapRow(src, width, indices_.data());
        const int bits = target_.bitCount;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits. At 4 bits, x = 3 gives shift 0 in byte 1;
            // at 1 bit, x = 10 gives shift 5 in byte 1.
            const int shift = 8 - bits - (x * bits) % 8;
            out[x * bits / 8] |= static_cast<BYTE>(indices_[static_cast<std::size_t>(x)] << shift);
        }
    }

    void WriteMasked(const QRgb* src, int width, bool opaque, BYTE* out) {
        const int bytes = target_.bitCount / 8;
        const bool plain32 = bytes == 4 && target_.compression == BI_RGB;
        for (int x = 0; x < width; ++x, out += bytes) {
            const QRgb c = src[x];
            DWORD v;
            // Plain 32-bit pixels keep the source's alpha in the fourth byte, or 0 there for an
            // opaque picture. 16-bit BI_RGB takes the other branch with its default masks.
            if (plain32)
                v = opaque ? (c & 0x00FFFFFFu) : c;
            else
                v = PackChannel(qRed(c), red_) | PackChannel(qGreen(c), green_) |
                    PackChannel(qBlue(c), blue_);
            PutLe(out, v, bytes);
        }
    }

    const EncodeTarget& target_;
    const ColorMapper& mapper_;
    Channel red_, green_, blue_;
    std::vector<BYTE> indices_;
};

} // namespace

int EncodeDibRows(const QImage& picture, const EncodeTarget& target, int firstRow, int rowCount,
                  std::span<BYTE> bits) {
    // Targets without colour masks get the depth's defaults. This happens before TargetValid,
    // because MasksValid refuses masks with no colour channel.
    const bool allZero = target.masks.red == 0 && target.masks.green == 0 && target.masks.blue == 0;
    const ChannelMasks masks =
        target.compression == BI_RGB || allZero ? DefaultMasks(target.bitCount) : target.masks;
    if (picture.isNull() || !TargetValid(target, masks) || firstRow < 0 || rowCount <= 0 ||
        firstRow >= picture.height())
        return Refuse(ERROR_INVALID_PARAMETER);
    const int rows = std::min(rowCount, picture.height() - firstRow);
    const int width = picture.width();
    const std::size_t stride = DibStride(static_cast<std::size_t>(width), target.bitCount);
    // Dividing avoids an overflow that rows * stride could have. The stride is not zero, since
    // null pictures and unknown depths were refused above.
    if (bits.size() / stride < static_cast<std::size_t>(rows))
        return Refuse(ERROR_INSUFFICIENT_BUFFER);

    // The picture rows needed, top first, in a format rows can be read from.
    const int top = target.topDown ? firstRow : picture.height() - firstRow - rows;
    const bool opaque = !picture.hasAlphaChannel();
    // Premultiplied colours mean that depths without alpha show a translucent picture as if over
    // black.
    const auto format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const bool direct = picture.format() == format;
    // Only the requested rows are copied and converted, so a strip of a large page costs no more
    // than its own rows.
    const QImage source =
        direct ? picture : picture.copy(0, top, width, rows).convertToFormat(format);
    if (source.isNull())
        return Refuse(ERROR_NOT_ENOUGH_MEMORY);
    // A converted strip begins at its own row 0, while the untouched picture still needs the
    // offset.
    const int sourceTop = direct ? top : 0;

    RowWriter writer(target, masks, width);
    for (int k = 0; k < rows; ++k) {
        // Bottom-up output starts with the lowest row. For height 100, firstRow 10 and 20 rows,
        // top is 70 and k = 0 reads row 70 + 19 = 89, the eleventh from the bottom.
        const int y = target.topDown ? k : rows - 1 - k;
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(sourceTop + y));
        writer.Write(src, width, opaque, bits.data() + static_cast<std::size_t>(k) * stride,
                     stride);
    }
    return rows;
}

} // namespace orvella::dib
