#include "platform/dib/packed_dib.h"

#include "platform/dib/byte_reader.h"
#include "platform/kernel/last_error.h"

namespace orvella::dib {

namespace {

BOOL Invalid() {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
}

} // namespace

BOOL DecodePackedDib(std::span<const BYTE> packed, const DecodeOptions& options, DecodedDib& out) {
    DibLayout layout;
    if (!ReadDibLayout(packed, options.usage, options.palette, layout, options.maxPixels))
        return FALSE;
    if (layout.headerBytes > packed.size())
        return Invalid();
    return DecodeDibBits(layout, packed.subspan(layout.headerBytes), options, out);
}

BOOL DecodeBmpFile(std::span<const BYTE> file, const DecodeOptions& options, DecodedDib& out) {
    if (file.size() < sizeof(BITMAPFILEHEADER) || ReadWord(file.data()) != kBmpFileType)
        return Invalid();
    const DWORD offBits = ReadDword(file.data() + 10);
    if (offBits < sizeof(BITMAPFILEHEADER) || offBits > file.size())
        return Invalid();
    const auto header = file.subspan(sizeof(BITMAPFILEHEADER), offBits - sizeof(BITMAPFILEHEADER));
    return DecodeDib(header, file.subspan(offBits), options, out);
}

} // namespace orvella::dib
