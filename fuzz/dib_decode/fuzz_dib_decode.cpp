// Arbitrary bytes as a BMP file or a packed DIB: decoding must fail cleanly
// or give images of the size the header promised, and what decodes must
// encode again.
#include "platform/dib/dib_encode.h"
#include "platform/dib/packed_dib.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace orvella::dib;

// The first byte chooses the options; the rest is the bitmap.
DecodeOptions OptionsFrom(std::uint8_t flags, std::span<const QRgb> palette) {
    DecodeOptions options;
    options.usage = (flags & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    options.palette = palette;
    options.alpha = static_cast<AlphaUse>(((flags >> 1) & 3) % 3);
    options.keepIndices = (flags & 8) != 0;
    options.maxPixels = std::size_t{1} << 20;
    return options;
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void CheckDecoded(const DecodedDib& out, const DecodeOptions& options) {
    const QSize size(out.layout.width, out.layout.height);
    Check(out.image.size() == size);
    Check(out.written.isNull() || out.written.size() == size);
    Check(out.indices.isNull() || (options.keepIndices && out.indices.size() == size));
    const int depths[] = {1, 4, 8, 16, 24, 32};
    const int bitCount = depths[static_cast<std::size_t>(size.width() % 6)];
    std::vector<BYTE> bits(DibStride(static_cast<std::size_t>(size.width()), bitCount) *
                           static_cast<std::size_t>(size.height()));
    Check(EncodeDibRows(out.image, {.bitCount = bitCount}, 0, size.height(), bits) ==
          size.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const std::array<QRgb, 3> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const DecodeOptions options = OptionsFrom(data[0], palette);
    const std::span<const BYTE> bytes(data + 1, size - 1);
    DecodedDib out;
    const BOOL ok = (data[0] & 16) ? DecodePackedDib(bytes, options, out)
                                   : DecodeBmpFile(bytes, options, out);
    if (ok)
        CheckDecoded(out, options);
    return 0;
}
