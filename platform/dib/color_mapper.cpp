#include "platform/dib/color_mapper.h"

#include "platform/dib/color_tables.h"

#include <algorithm>
#include <limits>

namespace orvella::dib {

namespace {

constexpr int kCells = 16;    // per channel
constexpr int kCellSide = 16; // channel values per cell

int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

int CellOf(QRgb c) {
    return (qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4);
}

// Squared distances along one channel from a value to the nearest and the
// farthest point of each cell.
struct AxisDistances {
    std::array<int, kCells> nearest;
    std::array<int, kCells> farthest;
};

AxisDistances DistancesAlong(int v) {
    AxisDistances d{};
    for (int c = 0; c < kCells; ++c) {
        const int lo = c * kCellSide, hi = lo + kCellSide - 1;
        const int in = v < lo ? lo - v : (v > hi ? v - hi : 0);
        const int out = std::max(std::abs(v - lo), std::abs(v - hi));
        d.nearest[static_cast<std::size_t>(c)] = in * in;
        d.farthest[static_cast<std::size_t>(c)] = out * out;
    }
    return d;
}

} // namespace

ColorMapper::ColorMapper(std::span<const QRgb> colors)
    : colors_(colors.begin(), colors.begin() + std::min<std::size_t>(colors.size(), 256)) {
    const std::size_t n = colors_.size();
    std::vector<AxisDistances> red(n), green(n), blue(n);
    for (std::size_t e = 0; e < n; ++e) {
        red[e] = DistancesAlong(qRed(colors_[e]));
        green[e] = DistancesAlong(qGreen(colors_[e]));
        blue[e] = DistancesAlong(qBlue(colors_[e]));
    }
    // An entry can be nearest to a colour of the cell only if its nearest
    // point is no farther than some entry's farthest point.
    for (std::size_t cell = 0; cell < 4096; ++cell) {
        const std::size_t r = cell >> 8, g = (cell >> 4) & 15, b = cell & 15;
        int bound = std::numeric_limits<int>::max();
        for (std::size_t e = 0; e < n; ++e)
            bound =
                std::min(bound, red[e].farthest[r] + green[e].farthest[g] + blue[e].farthest[b]);
        cellStart_[cell] = static_cast<std::uint32_t>(candidates_.size());
        for (std::size_t e = 0; e < n; ++e) {
            if (red[e].nearest[r] + green[e].nearest[g] + blue[e].nearest[b] <= bound)
                candidates_.push_back(static_cast<BYTE>(e));
        }
    }
    cellStart_[4096] = static_cast<std::uint32_t>(candidates_.size());
}

int ColorMapper::Nearest(QRgb color) const {
    const int cell = CellOf(color);
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (std::uint32_t i = cellStart_[static_cast<std::size_t>(cell)];
         i < cellStart_[static_cast<std::size_t>(cell) + 1]; ++i) {
        const int e = candidates_[i];
        const int d = Distance(color, colors_[static_cast<std::size_t>(e)]);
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
    BYTE lastIndex = static_cast<BYTE>(Nearest(0));
    for (int i = 0; i < count; ++i) {
        const QRgb c = colors[i] & 0x00FFFFFFu;
        if (c != last) {
            last = c;
            lastIndex = static_cast<BYTE>(Nearest(c));
        }
        indices[i] = lastIndex;
    }
}

const ColorMapper& ColorMapper::Standard(int bitCount) {
    static const ColorMapper mono(StandardColors(1));
    static const ColorMapper vga(StandardColors(4));
    static const ColorMapper halftone(StandardColors(8));
    return bitCount == 1 ? mono : (bitCount == 4 ? vga : halftone);
}

} // namespace orvella::dib
