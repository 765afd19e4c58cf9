/*
 * Picks the decoder for a bitmap's kind of bits. DecodeDib reads the header into a layout and
 * passes it on to DecodeDibBits, which chooses first by compression and then by depth.
 */
#include "platform/dib/dib_decode.h"

#include "platform/dib/decode_parts.h"
#include "platform/dib/refuse.h"

namespace orvella::dib {

BOOL AllocateImage(const DibLayout& layout, QImage::Format format, QImage& image) {
    image = QImage(layout.width, layout.height, format);
    return image.isNull() ? Refuse(ERROR_NOT_ENOUGH_MEMORY) : TRUE;
}

BOOL DecodeDibBits(const DibLayout& layout, std::span<const BYTE> bits,
                   const DecodeOptions& options, DecodedDib& out) {
    // Clearing out comes before layout is read, so layout must not refer to out.layout.
    out = DecodedDib{};
    out.layout = layout;
    switch (layout.compression) {
    case BI_JPEG:
    case BI_PNG:
        return DecodeEmbeddedImage(layout, bits, options.alpha, out);
    case BI_RLE4:
    case BI_RLE8:
        return DecodeRle(layout, bits, options.keepIndices, out);
    default:
        break;
    }
    // Only uncompressed bits have a size known from the layout, so this check follows the
    // compressed cases. The row decoders below depend on it.
    if (bits.size() < layout.imageBytes)
        return Refuse(ERROR_INVALID_DATA);
    if (layout.bitCount <= 8)
        return DecodeIndexedRows(layout, bits, options.keepIndices, out);
    return DecodeDirectRows(layout, bits, options.alpha, out);
}

BOOL DecodeDib(std::span<const BYTE> header, std::span<const BYTE> bits,
               const DecodeOptions& options, DecodedDib& out) {
    // Cleared here as well, so a refused header leaves no result from an earlier call.
    out = DecodedDib{};
    DibLayout layout;
    if (!ReadDibLayout(header, options.usage, options.palette, layout, options.maxPixels))
        return FALSE;
    return DecodeDibBits(layout, bits, options, out);
}

} // namespace orvella::dib
