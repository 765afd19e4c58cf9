/*
 * Holds the fixed colour tables for 1, 4 and 8 bits and hands them out as spans over static
 * storage, so callers may keep them. The 256-entry table is assembled at compile time from the two
 * system colour lists, a colour cube and a run of greys.
 */
#include "platform/dib/color_tables.h"

#include <array>

namespace orvella::dib {

namespace {

constexpr std::array<QRgb, 2> kMono = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

constexpr std::array<QRgb, 16> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

constexpr std::array<QRgb, 10> kSystemFirst = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(192, 220, 192), qRgb(166, 202, 240),
};

constexpr std::array<QRgb, 10> kSystemLast = {
    qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
    qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
    qRgb(0, 255, 255),   qRgb(255, 255, 255),
};

constexpr std::array<QRgb, 256> MakeHalftone() {
    std::array<QRgb, 256> table{};
    std::size_t n = 0;
    for (QRgb c : kSystemFirst)
        table[n++] = c;
    // The cube starts at index 10, so levels (1, 2, 3) land at 10 + 36 + 12 + 3 = 61, which is
    // colour (51, 102, 153).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[n++] = qRgb(r * 51, g * 51, b * 51);
    for (int i = 1; i < 25; ++i) {
        if (i % 5 == 0)
            continue; // those greys are in the cube already
        // i = 1 gives 10 and i = 24 gives 244; multiples of 5 would give 51, 102, 153 and 204,
        // which are cube levels.
        int v = i * 255 / 25;
        table[n++] = qRgb(v, v, v);
    }
    for (QRgb c : kSystemLast)
        table[n++] = c;
    return table;
}

constexpr std::array<QRgb, 256> kHalftone = MakeHalftone();
// Index 245 is the last grey, so a wrong count in any earlier part breaks the build.
static_assert(kHalftone[255] == qRgb(255, 255, 255) && kHalftone[245] == qRgb(244, 244, 244));

} // namespace

std::span<const QRgb> StandardColors(int bitCount) {
    switch (bitCount) {
    case 1:
        return kMono;
    case 4:
        return kVga;
    case 8:
        return kHalftone;
    default:
        return {};
    }
}

} // namespace orvella::dib
