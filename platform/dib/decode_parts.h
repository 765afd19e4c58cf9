// The decoders behind DecodeDibBits, one per kind of bits. Each gets a
// checked layout and fills out.image (and out.indices / out.written).
#pragma once

#include "platform/dib/dib_decode.h"

namespace orvella::dib {

BOOL DecodeIndexedRows(const DibLayout& layout, std::span<const BYTE> bits, bool keepIndices,
                       DecodedDib& out);
BOOL DecodeDirectRows(const DibLayout& layout, std::span<const BYTE> bits, AlphaUse alpha,
                      DecodedDib& out);
BOOL DecodeRle(const DibLayout& layout, std::span<const BYTE> bits, bool keepIndices,
               DecodedDib& out);
BOOL DecodeEmbeddedImage(const DibLayout& layout, std::span<const BYTE> bits, AlphaUse alpha,
                         DecodedDib& out);

// A new image, or FALSE with ERROR_NOT_ENOUGH_MEMORY.
BOOL AllocateImage(const DibLayout& layout, QImage::Format format, QImage& image);

// The source row that image row y (top first) comes from.
inline std::size_t SourceRow(const DibLayout& layout, int y) {
    return static_cast<std::size_t>(layout.topDown ? y : layout.height - 1 - y);
}

} // namespace orvella::dib
