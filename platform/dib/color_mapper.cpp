/*
 * Finds the nearest table colour without measuring every entry for each pixel. The constructor
 * cuts RGB space into 4096 cells and lists, for each, the entries that could win somewhere inside
 * it. Nearest then measures just the list of the colour's cell, and MapRow calls it again only
 * when the colour changes along the row.
 */
#include "platform/dib/color_mapper.h"

#include "platform/dib/color_tables.h"

#include <algorithm>
#include <limits>

namespace orvella::dib {

namespace {

constexpr std::size_t kCells = 16; // per channel
constexpr int kCellSide = 16;      // channel values per cell

int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The top four bits of each channel form the cell number: (200, 100, 50) gives 12, 6 and 3, so
// cell 3171. The constructor must number its cells the same way.
int CellOf(QRgb c) {
    return (qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4);
}

// Squared distances along one channel from each entry to the nearest and the
// farthest value of each cell: [cell * entries + entry].
struct AxisDistances {
    std::vector<int> nearest;
    std::vector<int> farthest;
};

AxisDistances DistancesAlong(const std::vector<QRgb>& colors, int (*channel)(QRgb)) {
    const std::size_t n = colors.size();
    AxisDistances d{std::vector<int>(kCells * n), std::vector<int>(kCells * n)};
    for (std::size_t c = 0; c < kCells; ++c) {
        const int lo = static_cast<int>(c) * kCellSide, hi = lo + kCellSide - 1;
        for (std::size_t e = 0; e < n; ++e) {
            const int v = channel(colors[e]);
            // A value inside the cell's range has nearest distance 0. Cell 2 covers 32 to 47, so
            // an entry at 50 is 3 away at best and 18 at worst, stored as 9 and 324.
            const int in = v < lo ? lo - v : (v > hi ? v - hi : 0);
            const int out = std::max(std::abs(v - lo), std::abs(v - hi));
            d.nearest[c * n + e] = in * in;
            d.farthest[c * n + e] = out * out;
        }
    }
    return d;
}

} // namespace

ColorMapper::ColorMapper(std::span<const QRgb> colors)
    : colors_(colors.begin(), colors.begin() + std::min<std::size_t>(colors.size(), 256)) {
    const std::size_t n = colors_.size();
    const AxisDistances red = DistancesAlong(colors_, qRed);
    const AxisDistances green = DistancesAlong(colors_, qGreen);
    const AxisDistances blue = DistancesAlong(colors_, qBlue);
    std::vector<int> nearRG(n), farRG(n);
    // An entry can be nearest to a colour of the cell only if its nearest
    // point is no farther than some entry's farthest point.
    for (std::size_t r = 0; r < kCells; ++r) {
        for (std::size_t g = 0; g < kCells; ++g) {
            for (std::size_t e = 0; e < n; ++e) {
                // A cell is a box, so its squared distances are the sums of those along each
                // channel. The red and green part is shared by the 16 blue cells below.
                nearRG[e] = red.nearest[r * n + e] + green.nearest[g * n + e];
                farRG[e] = red.farthest[r * n + e] + green.farthest[g * n + e];
            }
            for (std::size_t b = 0; b < kCells; ++b) {
                const int* farB = blue.farthest.data() + b * n;
                const int* nearB = blue.nearest.data() + b * n;
                // With an empty table the bound stays at its maximum, no candidates are added, and
                // Nearest falls back to 0.
                int bound = std::numeric_limits<int>::max();
                for (std::size_t e = 0; e < n; ++e)
                    bound = std::min(bound, farRG[e] + farB[e]);
                const std::size_t cell = (r << 8) | (g << 4) | b;
                // The loops visit cells in rising number order, so one cell's list ends where the
                // next one starts.
                cellStart_[cell] = static_cast<std::uint32_t>(candidates_.size());
                for (std::size_t e = 0; e < n; ++e) {
                    // Equality must stay in, or an entry that ties for nearest could be lost.
                    // Entries are added in rising order, which Nearest relies on for ties.
                    if (nearRG[e] + nearB[e] <= bound)
                        candidates_.push_back(static_cast<BYTE>(e));
                }
            }
        }
    }
    // The extra last slot closes the list of cell 4095.
    cellStart_[4096] = static_cast<std::uint32_t>(candidates_.size());
}

int ColorMapper::Nearest(QRgb color) const {
    const int cell = CellOf(color);
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (std::uint32_t i = cellStart_[static_cast<std::size_t>(cell)];
         i < cellStart_[static_cast<std::size_t>(cell) + 1]; ++i) {
        const int e = candidates_[i];
        const int d = Distance(color, colors_[static_cast<std::size_t>(e)]);
        // The strict comparison keeps the lowest index on a tie.
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void ColorMapper::MapRow(const QRgb* colors, int count, BYTE* indices) const {
    // Pages are mostly runs of one colour.
    QRgb last = 0;
    // The index belongs to last = 0, so a row that begins with black is already answered
    // correctly.
    BYTE lastIndex = static_cast<BYTE>(Nearest(0));
    for (int i = 0; i < count; ++i) {
        // Dropping alpha first lets pixels that differ only in alpha count as one run.
        const QRgb c = colors[i] & 0x00FFFFFFu;
        if (c != last) {
            last = c;
            lastIndex = static_cast<BYTE>(Nearest(c));
        }
        indices[i] = lastIndex;
    }
}

// The first call builds all three mappers, whatever depth it asks for. Depths other than 1 and 4
// get the 8-bit one.
const ColorMapper& ColorMapper::Standard(int bitCount) {
    static const ColorMapper mono(StandardColors(1));
    static const ColorMapper vga(StandardColors(4));
    static const ColorMapper halftone(StandardColors(8));
    return bitCount == 1 ? mono : (bitCount == 4 ? vga : halftone);
}

} // namespace orvella::dib
