// Raster operations: how source, pattern (brush) and destination pixels
// combine. A ternary code's third byte is the index of its boolean function:
// bit (p << 2 | s << 1 | d) of the index is the result for those input bits.
#pragma once

#include "platform/base/wintypes.h"

#include <QRgb>

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
// Leaves the destination as it is; producers write it around bitmaps they
// only want recorded.
inline constexpr DWORD ROP_NOP = 0x00AA0029;

// MaskBlt's pair: fore where the mask is 1, back where it is 0.
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) {
    return ((back << 8) & 0xFF000000) | fore;
}

namespace orvella::dib {

constexpr BYTE RopIndex(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

constexpr bool RopUsesSource(BYTE index) {
    return ((index >> 2 ^ index) & 0x33) != 0;
}
constexpr bool RopUsesPattern(BYTE index) {
    return ((index >> 4 ^ index) & 0x0F) != 0;
}
constexpr bool RopUsesDestination(BYTE index) {
    return ((index >> 1 ^ index) & 0x55) != 0;
}

// The function of index applied to every bit of the three words.
constexpr DWORD ApplyRop3(BYTE index, DWORD dst, DWORD src, DWORD pat) {
    DWORD result = 0;
    for (int term = 0; term < 8; ++term) {
        if (((index >> term) & 1) == 0)
            continue;
        DWORD p = (term & 4) ? pat : ~pat;
        DWORD s = (term & 2) ? src : ~src;
        DWORD d = (term & 1) ? dst : ~dst;
        result |= p & s & d;
    }
    return result;
}

// The ternary index with the same function of pen and destination as a
// line mode R2_BLACK (1) .. R2_WHITE (16); bit (p << 1 | d) of rop2 - 1 is
// that mode's result.
constexpr BYTE Rop3FromRop2(int rop2) {
    int table = (rop2 - 1) & 0x0F;
    int index = 0;
    for (int term = 0; term < 8; ++term) {
        int bit = ((term >> 2) << 1) | (term & 1);
        index |= ((table >> bit) & 1) << term;
    }
    return static_cast<BYTE>(index);
}

constexpr DWORD ApplyRop2(int rop2, DWORD dst, DWORD pen) {
    return ApplyRop3(Rop3FromRop2(rop2), dst, 0, pen);
}

// Combines rows of RGB32 pixels in place into dst; the top byte of every
// result is 0xFF. src or pat may be null when the code does not use them.
void ApplyRop3Row(BYTE index, QRgb* dst, const QRgb* src, const QRgb* pat, int count);

} // namespace orvella::dib
