// The rasterizer's grey: the plain mean of red, green and blue.
#pragma once

#include "platform/base/wintypes.h"

#include <QImage>

namespace orvella::dib {

// (red + green + blue) / 3 with integer division in every channel; alpha kept.
constexpr QRgb GreyOf(QRgb c) {
    int g = (qRed(c) + qGreen(c) + qBlue(c)) / 3;
    return qRgba(g, g, g, qAlpha(c));
}

// Turns every pixel of a 32-bit or 24-bit image to its grey, in place (an
// image over caller memory is written there). FALSE with
// ERROR_INVALID_PARAMETER for other formats.
BOOL ConvertToGrey(QImage& image);

} // namespace orvella::dib
