// Uncompressed bits of 1, 4 and 8 bits per pixel.
#include "platform/dib/decode_parts.h"

#include <cstring>

namespace orvella::dib {

namespace {

// The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 5 is the low half of
// byte 2; at 1 bit, x = 10 is bit 5 of byte 1.
template <int Bits> int IndexAt(const BYTE* row, int x) {
    if constexpr (Bits == 8)
        return row[x];
    else if constexpr (Bits == 4)
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    else
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

template <int Bits>
void DecodeRows(const DibLayout& layout, const BYTE* bits, QImage& image, QImage* indices) {
    // The lookup below is unchecked: it relies on ReadDibLayout having filled 2^Bits colours.
    const QRgb* colors = layout.colors.data();
    const int width = layout.width;
    for (int y = 0; y < layout.height; ++y) {
        const BYTE* src = bits + SourceRow(layout, y) * layout.stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] = colors[IndexAt<Bits>(src, x)];
        if (!indices)
            continue;
        uchar* idx = indices->scanLine(y);
        if constexpr (Bits == 1) {
            // Format_Mono also keeps its leftmost pixel in the top bit, so packed rows can be
            // copied whole; 10 pixels take 2 bytes. Wider indices are stored one to a byte.
            std::memcpy(idx, src, (static_cast<std::size_t>(width) + 7) / 8);
        } else {
            for (int x = 0; x < width; ++x)
                idx[x] = static_cast<uchar>(IndexAt<Bits>(src, x));
        }
    }
}

} // namespace

// Colours go to out.image and, on request, the raw indices to out.indices with the same colour
// table. A failure on the second allocation leaves out.image allocated but not filled.
BOOL DecodeIndexedRows(const DibLayout& layout, std::span<const BYTE> bits, bool keepIndices,
                       DecodedDib& out) {
    if (!AllocateImage(layout, QImage::Format_RGB32, out.image))
        return FALSE;
    QImage* indices = nullptr;
    if (keepIndices) {
        const auto format = layout.bitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8;
        if (!AllocateImage(layout, format, out.indices))
            return FALSE;
        out.indices.setColorTable(QList<QRgb>(layout.colors.begin(), layout.colors.end()));
        indices = &out.indices;
    }
    switch (layout.bitCount) {
    case 1:
        DecodeRows<1>(layout, bits.data(), out.image, indices);
        break;
    case 4:
        DecodeRows<4>(layout, bits.data(), out.image, indices);
        break;
    // Stands for 8 bits; the caller must not bring deeper pixels here.
    default:
        DecodeRows<8>(layout, bits.data(), out.image, indices);
        break;
    }
    return TRUE;
}

} // namespace orvella::dib
