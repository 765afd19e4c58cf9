/*
 * Combines a row of destination pixels with source and pattern rows by a ternary raster operation,
 * writing the result over the destination. ApplyRop3Row picks a loop by operation index, and
 * ForEachPixel runs it and forces each result opaque.
 */
#include "platform/dib/rop.h"

namespace orvella::dib {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

// The operations work on the alpha byte too, so it must be set again: 0xFFFF0000 ^ 0xFF00FF00
// gives 0x00FFFF00, stored as 0xFFFFFF00. f sees the old dst[i], as the store follows the call.
template <typename F> void ForEachPixel(QRgb* dst, int count, F f) {
    for (int i = 0; i < count; ++i)
        dst[i] = f(i) | kOpaque;
}

} // namespace

// The named cases read src and pat without a null test, so a row may be null there only if its
// operation does not use it.
void ApplyRop3Row(BYTE index, QRgb* dst, const QRgb* src, const QRgb* pat, int count) {
    // The codes real files use get a loop of their own; the rest go through
    // the general function.
    switch (index) {
    case RopIndex(SRCCOPY):
        ForEachPixel(dst, count, [&](int i) { return src[i]; });
        break;
    case RopIndex(SRCPAINT):
        ForEachPixel(dst, count, [&](int i) { return src[i] | dst[i]; });
        break;
    case RopIndex(SRCAND):
        ForEachPixel(dst, count, [&](int i) { return src[i] & dst[i]; });
        break;
    case RopIndex(SRCINVERT):
        ForEachPixel(dst, count, [&](int i) { return src[i] ^ dst[i]; });
        break;
    case RopIndex(SRCERASE):
        ForEachPixel(dst, count, [&](int i) { return src[i] & ~dst[i]; });
        break;
    case RopIndex(NOTSRCCOPY):
        ForEachPixel(dst, count, [&](int i) { return ~src[i]; });
        break;
    case RopIndex(NOTSRCERASE):
        ForEachPixel(dst, count, [&](int i) { return ~(src[i] | dst[i]); });
        break;
    case RopIndex(MERGECOPY):
        ForEachPixel(dst, count, [&](int i) { return pat[i] & src[i]; });
        break;
    case RopIndex(MERGEPAINT):
        ForEachPixel(dst, count, [&](int i) { return ~src[i] | dst[i]; });
        break;
    case RopIndex(PATCOPY):
        ForEachPixel(dst, count, [&](int i) { return pat[i]; });
        break;
    case RopIndex(PATPAINT):
        ForEachPixel(dst, count, [&](int i) { return pat[i] | ~src[i] | dst[i]; });
        break;
    case RopIndex(PATINVERT):
        ForEachPixel(dst, count, [&](int i) { return pat[i] ^ dst[i]; });
        break;
    case RopIndex(DSTINVERT):
        ForEachPixel(dst, count, [&](int i) { return ~dst[i]; });
        break;
    case RopIndex(BLACKNESS):
        ForEachPixel(dst, count, [](int) { return QRgb{0}; });
        break;
    case RopIndex(WHITENESS):
        ForEachPixel(dst, count, [](int) { return ~QRgb{0}; });
        break;
    // Colours stay as they are, but alpha still becomes 255.
    case RopIndex(ROP_NOP):
        ForEachPixel(dst, count, [&](int i) { return dst[i]; });
        break;
    default:
        ForEachPixel(dst, count, [&](int i) {
            // A row that is null counts as all zero bits here.
            return ApplyRop3(index, dst[i], src ? src[i] : 0, pat ? pat[i] : 0);
        });
        break;
    }
}

} // namespace orvella::dib
