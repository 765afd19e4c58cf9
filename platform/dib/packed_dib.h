// Bitmaps held in one block: a packed DIB (header, table, bits) and a BMP file.
#pragma once

#include "platform/dib/dib_decode.h"

namespace orvella::dib {

// Header, masks and colour table followed directly by the bits, as the
// clipboard and pattern brushes hold them.
BOOL DecodePackedDib(std::span<const BYTE> packed, const DecodeOptions& options, DecodedDib& out);

// A BMP file: the 14-byte file header, then a packed DIB whose bits start at
// bfOffBits.
BOOL DecodeBmpFile(std::span<const BYTE> file, const DecodeOptions& options, DecodedDib& out);

} // namespace orvella::dib
