// Encoding images as DIB bits, as GetDIBits and DIB sections of few colours need.
#pragma once

#include "platform/dib/color_mapper.h"
#include "platform/dib/dib_layout.h"

#include <QImage>

namespace orvella::dib {

struct EncodeTarget {
    int bitCount = 24; // 1, 4, 8, 16, 24 or 32
    // BI_RGB, or BI_BITFIELDS at 16 and 32 bits with the colour masks below
    // (all zero: DefaultMasks). No alpha is written through masks.
    DWORD compression = BI_RGB;
    ChannelMasks masks{};
    // The table 1-, 4- and 8-bit pixels index; null: ColorMapper::Standard.
    const ColorMapper* mapper = nullptr;
    bool topDown = false;
};

// Writes rows [firstRow, firstRow + rowCount) of the picture, counted in the
// DIB's own order (from the bottom unless topDown), into bits; rows past the
// picture are cut off, and bits must hold the rest at DibStride bytes each.
// 32-bit BI_RGB keeps the alpha of a premultiplied picture and writes 0 for an
// opaque one; 16 bits and masks narrower than 8 bits truncate. Returns the rows
// written; 0 on failure with ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER
// or ERROR_NOT_ENOUGH_MEMORY.
int EncodeDibRows(const QImage& picture, const EncodeTarget& target, int firstRow, int rowCount,
                  std::span<BYTE> bits);

} // namespace orvella::dib
