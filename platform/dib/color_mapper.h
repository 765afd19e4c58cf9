// Nearest-colour mapping onto a colour table, fast enough for whole pages.
#pragma once

#include "platform/base/wintypes.h"

#include <QRgb>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orvella::dib {

// Maps colours to the index of the nearest table entry (Euclidean distance in
// RGB, the lowest index on a tie). Building costs about a millisecond for 256
// entries: keep one per table. Thread-safe once built.
class ColorMapper {
  public:
    // Up to 256 entries are used; an empty table maps everything to 0.
    explicit ColorMapper(std::span<const QRgb> colors);

    int Nearest(QRgb color) const;
    // Indices of count colours (alpha ignored).
    void MapRow(const QRgb* colors, int count, BYTE* indices) const;
    std::span<const QRgb> Colors() const { return colors_; }

    // The mapper of StandardColors(bitCount) for 1, 4 and 8 bits.
    static const ColorMapper& Standard(int bitCount);

  private:
    std::vector<QRgb> colors_;
    // Per cell of a 16x16x16 grid, the entries that can be nearest to some
    // colour of the cell: offsets into candidates_.
    std::array<std::uint32_t, 4097> cellStart_{};
    std::vector<BYTE> candidates_;
};

} // namespace orvella::dib
