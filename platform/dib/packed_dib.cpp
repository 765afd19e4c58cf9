/*
 * Finds where the header ends and the bits begin in a single block, then hands both to the common
 * decoder. A packed DIB needs its header parsed for that; a BMP file states the offset.
 */
#include "platform/dib/packed_dib.h"

#include "platform/dib/byte_reader.h"
#include "platform/dib/refuse.h"

namespace orvella::dib {

BOOL DecodePackedDib(std::span<const BYTE> packed, const DecodeOptions& options, DecodedDib& out) {
    DibLayout layout;
    if (!ReadDibLayout(packed, options.usage, options.palette, layout, options.maxPixels))
        return FALSE;
    // The table's declared length may exceed the entries ReadDibLayout checked for, and subspan
    // needs an offset inside the block.
    if (layout.headerBytes > packed.size())
        return Refuse(ERROR_INVALID_DATA);
    return DecodeDibBits(layout, packed.subspan(layout.headerBytes), options, out);
}

BOOL DecodeBmpFile(std::span<const BYTE> file, const DecodeOptions& options, DecodedDib& out) {
    if (file.size() < sizeof(BITMAPFILEHEADER) || ReadWord(file.data()) != kBmpFileType)
        return Refuse(ERROR_INVALID_DATA);
    const DWORD offBits = ReadDword(file.data() + 10);
    if (offBits < sizeof(BITMAPFILEHEADER) || offBits > file.size())
        return Refuse(ERROR_INVALID_DATA);
    const auto header = file.subspan(sizeof(BITMAPFILEHEADER), offBits - sizeof(BITMAPFILEHEADER));
    return DecodeDib(header, file.subspan(offBits), options, out);
}

} // namespace orvella::dib
