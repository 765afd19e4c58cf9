// The colour tables a conversion to 1, 4 or 8 bits produces.
#pragma once

#include "platform/dib/bitmap_info.h"

#include <QRgb>
#include <span>

namespace orvella::dib {

// 1 bit: black, white. 4 bits: the 16 VGA colours. 8 bits: a halftone
// table of 10 + 216 + 20 + 10 entries: the first ten VGA-era system colours,
// a 6x6x6 cube (levels 0, 51, ..., 255; blue varies fastest), 20 greys
// i * 255 / 25 (integer division) for the i in 1..24 not divisible by 5, and the last ten
// system colours (white last). Empty for other depths.
std::span<const QRgb> StandardColors(int bitCount);

constexpr RGBQUAD ToRgbQuad(QRgb c) {
    return RGBQUAD{static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)),
                   static_cast<BYTE>(qRed(c)), 0};
}

constexpr QRgb FromRgbQuad(RGBQUAD q) {
    return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace orvella::dib
