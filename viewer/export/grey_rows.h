// The rasterizer's grey conversion on drawn pixel rows.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>

namespace orvella::raster {

// Turns rows of 16-bit (5-5-5), 24-bit or 32-bit pixels to the plain mean
// of red, green and blue. Pixels of the other depths are left alone: the
// bands that feed them are turned to grey before they are reduced.
void GreyRows(BYTE* rows, int width, int count, std::size_t stride, int bits);

} // namespace orvella::raster
