// Uncompressed bits of 16, 24 and 32 bits per pixel.
#include "platform/dib/byte_reader.h"
#include "platform/dib/channel_masks.h"
#include "platform/dib/decode_parts.h"

#include <algorithm>

namespace orvella::dib {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

// An alpha-carrying pixel in the form the image holds.
QRgb Premultiplied(int r, int g, int b, int a, AlphaUse alpha) {
    // Straight colours are scaled by alpha; colours already scaled are only clamped to it. With
    // red 200 and alpha 128, the first gives about 100 and the second 128.
    if (alpha == AlphaUse::Straight)
        return qPremultiply(qRgba(r, g, b, a));
    // Colours above their alpha would overflow when blended.
    return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
}

template <typename F>
void ForEachRow(const DibLayout& layout, const BYTE* bits, QImage& image, F f) {
    for (int y = 0; y < layout.height; ++y) {
        // SourceRow turns the image's row, counted from the top, into the row's place in the bits.
        // No length is checked here, so bits must already cover stride * height bytes.
        const BYTE* src = bits + SourceRow(layout, y) * layout.stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x)
            dst[x] = f(src, x);
    }
}

} // namespace

BOOL DecodeDirectRows(const DibLayout& layout, std::span<const BYTE> bits, AlphaUse alpha,
                      DecodedDib& out) {
    const bool keepAlpha = alpha != AlphaUse::Opaque && layout.masks.alpha != 0;
    const auto format = keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!AllocateImage(layout, format, out.image))
        return FALSE;
    const BYTE* data = bits.data();
    // Masks play no part at 24 bits, where DefaultMasks gives none; the bytes lie in the order
    // blue, green, red.
    if (layout.bitCount == 24) {
        ForEachRow(layout, data, out.image, [](const BYTE* row, int x) {
            const BYTE* p = row + 3 * x;
            return qRgb(p[2], p[1], p[0]);
        });
        return TRUE;
    }
    const bool plain32 = layout.bitCount == 32 && layout.masks.red == 0x00FF0000 &&
                         layout.masks.green == 0x0000FF00 && layout.masks.blue == 0x000000FF;
    // With these masks the pixel read as a DWORD already has the layout of QRgb, so setting the
    // alpha byte is enough.
    if (plain32 && !keepAlpha) {
        ForEachRow(layout, data, out.image,
                   [](const BYTE* row, int x) { return ReadDword(row + 4 * x) | kOpaque; });
        return TRUE;
    }
    // What remains is 16 bits, unusual masks at 32 bits, or alpha to keep. A 16-bit pixel is
    // widened to a DWORD, so the same readers serve both depths.
    const ChannelReader red(layout.masks.red), green(layout.masks.green), blue(layout.masks.blue),
        alphaChannel(layout.masks.alpha);
    const int bytes = layout.bitCount / 8;
    ForEachRow(layout, data, out.image, [&](const BYTE* row, int x) {
        const BYTE* p = row + bytes * x;
        const DWORD v = bytes == 4 ? ReadDword(p) : ReadWord(p);
        const int r = red.Read(v), g = green.Read(v), b = blue.Read(v);
        return keepAlpha ? Premultiplied(r, g, b, alphaChannel.Read(v), alpha) : qRgb(r, g, b);
    });
    return TRUE;
}

} // namespace orvella::dib
