// 32-bit band rows packed into the rows of a 24-bit BMP file: the hot step
// of most pages, done four pixels to three words at a time.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>

namespace orvella::raster {

// Writes count rows of width 32-bit pixels (blue, green, red, unused), taken
// from the last of them upwards, as 24-bit rows stride bytes apart from out,
// bottom row first; the padding at each row's end is zeroed.
void PackRowsTo24(const BYTE* last, std::size_t sourceStride, int width, int count, BYTE* out,
                  std::size_t stride);

} // namespace orvella::raster
