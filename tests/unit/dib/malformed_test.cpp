/*
 * Feeds the decoder headers and bits that each break a rule, and checks the refusal, the error
 * code and that no image is left behind. A table of cases supplies the input, and one
 * parameterised test runs them. Most cases start from the fixture's default header, 1 by 1 at 24
 * bits, and change only what they are about, so the refusal can be traced to that change.
 */
#include "dib_fixture.h"
#include "platform/dib/dib_decode.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// The defaults suit bad data under normal options. Cases that fail because of the caller's options
// or limits override the error, and the usage or pixel limit where needed.
struct MalformedCase {
    const char* name;
    Bytes header;
    Bytes bits;
    DWORD error = ERROR_INVALID_DATA;
    UINT usage = DIB_RGB_COLORS;
    std::size_t maxPixels = dib::kDefaultMaxPixels;
};

Bytes Header(HeaderFields fields) {
    return MakeHeader(fields);
}

// The amount dropped must not exceed the length, since the unsigned subtraction would wrap to a
// huge size.
Bytes Truncated(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

// Exactly one row of the default header, so cases using it with that size do not fail for lack of
// bits.
const Bytes kFourBytes = {0, 0, 0, 0};

std::vector<MalformedCase> Cases() {
    // Far more than one 48-bit pixel needs, so the depth itself has to cause the refusal.
    const Bytes bigBits(4096, 0);
    // Sizes sit at the edge where they can. Two rows of two 24-bit pixels need 16 bytes and get
    // 15. The 8-bit case needs 8 and gets 5: both pixels are there, but the last row's padding
    // counts as well. The lowest LONG has no positive counterpart, so it cannot be a top-down
    // height. A picture of 100 by 100 has 10000 pixels against a limit of 9999, with more than the
    // 30000 bytes it needs.
    return {
        {"HeaderTooShortForSize", {40, 0, 0}, kFourBytes},
        {"UnknownHeaderSize", Header({.size = 64}), kFourBytes},
        {"HeaderShorterThanItsSize", Truncated(Header({}), 1), kFourBytes},
        {"ZeroWidth", Header({.width = 0}), kFourBytes},
        {"NegativeWidth", Header({.width = -3}), kFourBytes},
        {"ZeroHeight", Header({.height = 0}), kFourBytes},
        {"HeightBeyondRange", Header({.height = static_cast<LONG>(0x80000000u)}), kFourBytes},
        {"TwoBitDepth", Header({.bitCount = 2, .colors = {0, 0, 0, 0}}), kFourBytes},
        {"ZeroDepthUncompressed", Header({.bitCount = 0}), kFourBytes},
        {"FortyEightBitDepth", Header({.bitCount = 48}), bigBits},
        {"UnknownCompression", Header({.compression = 6}), kFourBytes},
        {"Rle8AtFourBits", Header({.bitCount = 4, .compression = BI_RLE8}), kFourBytes},
        {"Rle4AtEightBits", Header({.bitCount = 8, .compression = BI_RLE4}), kFourBytes},
        {"BitFieldsAtTwentyFour",
         Header({.compression = BI_BITFIELDS, .masks = {0xFF0000, 0xFF00, 0xFF}}), kFourBytes},
        {"TopDownRle", Header({.height = -1, .bitCount = 8, .compression = BI_RLE8}), {0, 1}},
        {"TopDownPng", Header({.height = -1, .compression = BI_PNG}), kFourBytes},
        {"CoreHeaderSixteenBits", Header({.size = 12, .bitCount = 16}), kFourBytes},
        {"ColourTableCutShort", Header({.bitCount = 8, .colors = std::vector<QRgb>(10, 0)}),
         kFourBytes},
        {"MasksMissing", Header({.bitCount = 16, .compression = BI_BITFIELDS}), kFourBytes},
        {"MasksOverlap",
         Header({.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0xFC00, 0x1F}}),
         kFourBytes},
        {"MaskNotContiguous",
         Header({.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF00F, 0x7E0, 0}}),
         kFourBytes},
        {"MaskBeyondDepth",
         Header({.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0x1F0000, 0x7E0, 0x1F}}),
         kFourBytes},
        {"AllMasksZero", Header({.bitCount = 32, .compression = BI_BITFIELDS, .masks = {0, 0, 0}}),
         kFourBytes},
        {"RowsCutShort", Header({.width = 2, .height = 2}), Bytes(15, 0)},
        {"LastRowPaddingMissing",
         Header({.width = 1, .height = 2, .bitCount = 8, .colors = std::vector<QRgb>(256, 0)}),
         Bytes(5, 0)},
        {"UnknownUsage", Header({}), kFourBytes, ERROR_INVALID_PARAMETER, 2},
        {"WiderThanTheLimit", Header({.width = 0x7FFFFFFF}), kFourBytes, ERROR_INVALID_PARAMETER},
        {"MorePixelsThanAsked", Header({.width = 100, .height = 100}), Bytes(40000, 0),
         ERROR_INVALID_PARAMETER, DIB_RGB_COLORS, 9999},
    };
}

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsRefusedWithItsError) {
    const MalformedCase& c = GetParam();
    dib::DecodeOptions options;
    options.usage = c.usage;
    options.maxPixels = c.maxPixels;
    dib::DecodedDib out;
    // Starts from no error, so the code compared below must have been set by this call.
    SetLastError(0);
    EXPECT_FALSE(dib::DecodeDib(c.header, c.bits, options, out));
    EXPECT_EQ(GetLastError(), c.error);
    // A refused DIB must not hand out a partly decoded picture.
    EXPECT_TRUE(out.image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Headers, Malformed, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvella::test
