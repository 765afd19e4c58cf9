/*
 * Drops the unused fourth byte of each pixel and reverses the row order in one pass: PackRowsTo24
 * steps up through the source while its output moves forward.
 */
#include "viewer/export/rgb24_rows.h"

#include <cstdint>
#include <cstring>

namespace orvella::raster {

namespace {

std::uint32_t Load(const BYTE* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(BYTE* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

void PackRow(const BYTE* src, int width, BYTE* out) {
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 16, out += 12) {
        const std::uint32_t a = Load(src), b = Load(src + 4), c = Load(src + 8), d = Load(src + 12);
        // Little-endian order puts b's blue after a's three bytes, so the words hold a0 a1 a2 b0,
        // b1 b2 c0 c1 and c2 d0 d1 d2.
        Store(out, (a & 0xFFFFFFu) | (b << 24));
        Store(out + 4, ((b >> 8) & 0xFFFFu) | (c << 16));
        Store(out + 8, ((c >> 16) & 0xFFu) | (d << 8));
    }
    for (; x < width; ++x, src += 4, out += 3)
        std::memcpy(out, src, 3);
}

} // namespace

void PackRowsTo24(const BYTE* last, std::size_t sourceStride, int width, int count, BYTE* out,
                  std::size_t stride) {
    // Stride must be at least this, or the padding length below wraps round; width 5 uses 15 of 16
    // bytes.
    const std::size_t used = static_cast<std::size_t>(width) * 3;
    for (int k = 0; k < count; ++k, out += stride) {
        PackRow(last - static_cast<std::size_t>(k) * sourceStride, width, out);
        std::memset(out + used, 0, stride - used);
    }
}

} // namespace orvella::raster
