// Decoding DIB bits into images the drawing code can use.
#pragma once

#include "platform/dib/dib_layout.h"

#include <QImage>

namespace orvella::dib {

// How a source's alpha channel is taken: 32-bit BI_RGB (the fourth byte),
// BI_BITFIELDS with an alpha mask, and BI_PNG have one.
enum class AlphaUse {
    Opaque,        // ignored: every pixel opaque
    Straight,      // colours not yet multiplied by alpha
    Premultiplied, // colours already multiplied, as blending with source alpha expects
};

struct DecodeOptions {
    UINT usage = DIB_RGB_COLORS;
    // The logical palette DIB_PAL_COLORS indexes.
    std::span<const QRgb> palette{};
    AlphaUse alpha = AlphaUse::Opaque;
    // Also keep the raw colour indices of 1-, 4- and 8-bit bitmaps.
    bool keepIndices = false;
    std::size_t maxPixels = kDefaultMaxPixels;
};

struct DecodedDib {
    DibLayout layout{};
    // Top row first. Format_RGB32 when opaque; Format_ARGB32_Premultiplied
    // when alpha was asked for and the source has it, or when RLE bits skip
    // pixels (those are transparent, so a plain draw keeps the destination).
    QImage image{};
    // With keepIndices at 8 bits or fewer: the indices, top row first, with
    // layout.colors as colour table; Format_Mono at 1 bit (bit 7 is the left
    // pixel, as in the DIB), Format_Indexed8 at 4 and 8 bits.
    QImage indices{};
    // RLE bits that skip pixels: Format_Mono, index 1 where a pixel was
    // written. Null when every pixel was written.
    QImage written{};
};

// Decodes bits as found after the header. Uncompressed bits must hold every
// row; RLE streams must not end inside a run, and may end without their
// end-of-bitmap mark. Fails with ERROR_INVALID_DATA on malformed input,
// ERROR_INVALID_PARAMETER beyond maxPixels, ERROR_NOT_ENOUGH_MEMORY.
BOOL DecodeDib(std::span<const BYTE> header, std::span<const BYTE> bits,
               const DecodeOptions& options, DecodedDib& out);

// The same with a header ReadDibLayout has read (out.layout becomes layout).
BOOL DecodeDibBits(const DibLayout& layout, std::span<const BYTE> bits,
                   const DecodeOptions& options, DecodedDib& out);

} // namespace orvella::dib
