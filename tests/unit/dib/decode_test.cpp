/*
 * Checks the DIB decoder with small bitmaps built by hand. A table of cases compares decoded
 * pixels and image format for each depth, header and alpha use; the next test looks at raw palette
 * indices kept on request, and the last at where the pixel bits begin behind header, masks and
 * colour table. MakeHeader and PadRows from the fixture build the input.
 */
#include "dib_fixture.h"
#include "platform/dib/dib_decode.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

using dib::AlphaUse;
using dib::DecodedDib;
using dib::DecodeOptions;

// QRgb has alpha in its top byte, FF here, and the comparisons cover all 32 bits.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000,
               kWhite = 0xFFFFFFFF;

// The bits stand in stored order, which for a positive height is bottom row first, so they run
// opposite to the expected pixels.
struct DecodeCase {
    const char* name;
    HeaderFields header;
    Bytes bits;
    DecodeOptions options;
    QImage::Format format;
    std::vector<QRgb> pixels; // top row first
};

// Outlives Cases(), so the options may go on referring to it.
const QRgb kPalette[] = {kRed, kGreen, kBlue};

std::vector<DecodeCase> Cases() {
    // Pixels of 32 bits are stored blue, green, red, alpha. FF 00 FF 80 is thus magenta at half
    // alpha, and the result must be multiplied by it, giving 80 00 80 80.
    DecodeOptions straight;
    straight.alpha = AlphaUse::Straight;
    // Colour values here count as multiplied already and may not exceed alpha: blue FF with alpha
    // 80 comes out as 80, while the second pixel, 30 20 10 with alpha 40, stays as it is.
    DecodeOptions premultiplied;
    premultiplied.alpha = AlphaUse::Premultiplied;
    // The table now holds indices into the caller's palette instead of colours. With 2, 0, 99,
    // pixel 0 leads to entry 2, blue, pixel 1 to entry 0, red, and 99 lies beyond the three
    // colours and gives black.
    DecodeOptions paletteColors;
    paletteColors.usage = DIB_PAL_COLORS;
    paletteColors.palette = kPalette;
    // Expected where no alpha takes part. The case with swapped masks asks for straight alpha but
    // has no alpha mask, so it stays opaque.
    const auto rgb32 = QImage::Format_RGB32;
    // In the case with the 8000 alpha mask, 7C00 is red with its alpha bit clear and becomes all
    // zero, while 801F has the bit set and becomes opaque blue.
    const auto argb = QImage::Format_ARGB32_Premultiplied;
    // In the first case 80 is the bottom row, indices 1 0, and 40 the top row, indices 0 1. Narrow
    // channels widen by repeating their top bits: 5-bit 16 becomes 128 + 4 = 132, and 6-bit 32
    // becomes 128 + 2 = 130. An index beyond the table gives black. Rows fill multiples of four
    // bytes, so three 24-bit pixels take 12 bytes, 3 of them padding.
    return {
        {"OneBitBottomUp",
         {.width = 2, .height = 2, .bitCount = 1, .colors = {kRed, kBlue}},
         PadRows({{0x80}, {0x40}}),
         {},
         rgb32,
         {kRed, kBlue, kBlue, kRed}},
        {"FourBitShortTableGivesBlack",
         {.width = 2, .height = 2, .bitCount = 4, .clrUsed = 3, .colors = {kRed, kGreen, kBlue}},
         PadRows({{0x12}, {0x30}}),
         {},
         rgb32,
         {kBlack, kRed, kGreen, kBlue}},
        {"EightBitIndexBeyondTable",
         {.width = 2, .height = 1, .bitCount = 8, .clrUsed = 2, .colors = {kWhite, kGreen}},
         PadRows({{1, 200}}),
         {},
         rgb32,
         {kGreen, kBlack}},
        {"SixteenBitDefault555",
         {.width = 4, .height = 1, .bitCount = 16},
         PadRows({{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}}),
         {},
         rgb32,
         {kRed, kGreen, kBlue, qRgb(132, 132, 132)}},
        {"SixteenBitFields565",
         {.width = 3,
          .height = 1,
          .bitCount = 16,
          .compression = BI_BITFIELDS,
          .masks = {0xF800, 0x07E0, 0x001F}},
         PadRows({{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x04}}),
         {},
         rgb32,
         {kRed, kGreen, qRgb(0, 130, 132)}},
        {"TwentyFourBitOddWidthPadded",
         {.width = 3, .height = 2, .bitCount = 24},
         PadRows({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 255, 0, 255, 0, 255, 0, 0}}),
         {},
         rgb32,
         {kRed, kGreen, kBlue, qRgb(3, 2, 1), qRgb(6, 5, 4), qRgb(9, 8, 7)}},
        {"TopDownRows",
         {.width = 1, .height = -2, .bitCount = 24},
         PadRows({{0, 0, 255}, {255, 0, 0}}),
         {},
         rgb32,
         {kRed, kBlue}},
        {"ThirtyTwoBitOpaqueIgnoresFourthByte",
         {.width = 1, .height = 1, .bitCount = 32},
         {0x30, 0x20, 0x10, 0x00},
         {},
         rgb32,
         {qRgb(0x10, 0x20, 0x30)}},
        {"ThirtyTwoBitPremultipliedClampsToAlpha",
         {.width = 2, .height = 1, .bitCount = 32},
         {0xFF, 0x10, 0x20, 0x80, 0x30, 0x20, 0x10, 0x40},
         premultiplied,
         argb,
         {qRgba(0x20, 0x10, 0x80, 0x80), qRgba(0x10, 0x20, 0x30, 0x40)}},
        {"ThirtyTwoBitStraightIsPremultiplied",
         {.width = 1, .height = 1, .bitCount = 32},
         {0xFF, 0x00, 0xFF, 0x80},
         straight,
         argb,
         {qPremultiply(qRgba(255, 0, 255, 0x80))}},
        {"ThirtyTwoBitFieldsSwapped",
         {.width = 1,
          .height = 1,
          .bitCount = 32,
          .compression = BI_BITFIELDS,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}},
         {0x10, 0x20, 0x30, 0x00},
         straight,
         rgb32,
         {qRgb(0x10, 0x20, 0x30)}},
        {"V5FieldsWithAlphaMask",
         {.size = 124,
          .width = 2,
          .height = 1,
          .bitCount = 16,
          .compression = BI_BITFIELDS,
          .masks = {0x7C00, 0x03E0, 0x001F, 0x8000}},
         {0x00, 0x7C, 0x1F, 0x80},
         straight,
         argb,
         {qRgba(0, 0, 0, 0), kBlue}},
        {"V4HeaderPlain24",
         {.size = 108, .width = 1, .height = 1, .bitCount = 24, .masks = {1, 2, 3, 4}},
         {9, 8, 7, 0},
         {},
         rgb32,
         {qRgb(7, 8, 9)}},
        {"CoreHeaderThreeByteTable",
         {.size = 12, .width = 2, .height = 1, .bitCount = 1, .colors = {kWhite, kBlue}},
         PadRows({{0x40}}),
         {},
         rgb32,
         {kWhite, kBlue}},
        {"PaletteIndicesThroughCallerPalette",
         {.width = 3, .height = 1, .bitCount = 8, .clrUsed = 3, .paletteIndices = {2, 0, 99}},
         PadRows({{0, 1, 2}}),
         paletteColors,
         rgb32,
         {kBlue, kRed, kBlack}},
    };
}

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesExactPixels) {
    const DecodeCase& c = GetParam();
    const Bytes header = MakeHeader(c.header);
    DecodedDib out;
    ASSERT_TRUE(dib::DecodeDib(header, c.bits, c.options, out)) << GetLastError();
    ASSERT_EQ(out.image.format(), c.format);
    const int w = out.image.width();
    // Stops the test on a size mismatch, since the loop below indexes c.pixels by the image's own
    // width and height.
    ASSERT_EQ(static_cast<std::size_t>(w * out.image.height()), c.pixels.size());
    for (int y = 0; y < out.image.height(); ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(PixelAt(out.image, x, y), c.pixels[static_cast<std::size_t>(y * w + x)])
                << "pixel " << x << "," << y;
    EXPECT_TRUE(out.written.isNull());
}

// GoogleTest takes these names as part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Depths, DecodeTable, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeIndices, KeepsRawIndicesWithTheTable) {
    DecodeOptions keep;
    keep.keepIndices = true;
    DecodedDib mono;
    const Bytes monoHeader =
        MakeHeader({.width = 9, .height = 1, .bitCount = 1, .colors = {kRed, kBlue}});
    ASSERT_TRUE(dib::DecodeDib(monoHeader, PadRows({{0xA5, 0x80}}), keep, mono));
    ASSERT_EQ(mono.indices.format(), QImage::Format_Mono);
    // A5 is 1010 0101, and the ninth pixel is the top bit of the second byte, 80.
    const int expected[9] = {1, 0, 1, 0, 0, 1, 0, 1, 1};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(mono.indices.pixelIndex(x, 0), expected[x]);
    EXPECT_EQ(mono.indices.colorTable(), (QList<QRgb>{kRed, kBlue}));

    DecodedDib four;
    const Bytes fourHeader =
        MakeHeader({.width = 3, .height = 2, .bitCount = 4, .clrUsed = 1, .colors = {kRed}});
    ASSERT_TRUE(dib::DecodeDib(fourHeader, PadRows({{0x12, 0x30}, {0xF0, 0x0E}}), keep, four));
    // Qt has no format of 4 bits a pixel, so each index gets a byte of its own.
    ASSERT_EQ(four.indices.format(), QImage::Format_Indexed8);
    // The header brings one colour, yet the table has all 16 entries, so each index of 4 bits has
    // one.
    EXPECT_EQ(four.indices.colorCount(), 16);
    EXPECT_EQ(four.indices.pixelIndex(0, 0), 15); // top row is the second in the bits
    // The upper half of 0E; its lower half, E, lies beyond the width of 3.
    EXPECT_EQ(four.indices.pixelIndex(2, 0), 0);
    // The bottom row, 12 30, reads as 1, 2, 3.
    EXPECT_EQ(four.indices.pixelIndex(1, 1), 2);
    EXPECT_EQ(four.indices.pixelIndex(2, 1), 3);

    DecodedDib deep;
    ASSERT_TRUE(dib::DecodeDib(MakeHeader({.bitCount = 24}), Bytes{1, 2, 3, 0}, keep, deep));
    // Pixels of 24 bits have no palette indices, so asking to keep them leaves a null image and is
    // no error.
    EXPECT_TRUE(deep.indices.isNull());
}

TEST(DecodeLayout, ReportsWhereBitsStartInAPackedDib) {
    struct Case {
        HeaderFields header;
        std::size_t headerBytes;
        std::size_t tableEntries;
    };
    // The bits start after header, masks and table: 40 + 2 * 4 = 48 for two colours, and 40 + 3 *
    // 4 = 52 for three masks. A header of 124 bytes has the masks inside and adds nothing. The
    // 12-byte header has entries of three bytes, 12 + 2 * 3 = 18. A table on a 24-bit bitmap still
    // takes up room, 40 + 5 * 4 = 60.
    const Case cases[] = {
        {{.bitCount = 8, .clrUsed = 2, .colors = {kRed, kRed}}, 48, 2},
        {{.bitCount = 4}, 40 + 64, 16},
        {{.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x7E0, 0x1F}}, 52, 0},
        {{.size = 124,
          .bitCount = 32,
          .compression = BI_BITFIELDS,
          .masks = {0xFF0000, 0xFF00, 0xFF}},
         124,
         0},
        {{.size = 12, .bitCount = 1, .colors = {kRed, kRed}}, 18, 2},
        {{.bitCount = 24, .clrUsed = 5}, 60, 5},
    };
    for (const Case& c : cases) {
        HeaderFields header = c.header;
        // Without clrUsed the table has its full size, so the 4-bit case needs 1 << 4 = 16 colours
        // in its header. They are filled in here to keep the list above short.
        if (header.bitCount <= 8 && header.colors.empty())
            header.colors.assign(std::size_t{1} << header.bitCount, kRed);
        dib::DibLayout layout;
        ASSERT_TRUE(dib::ReadDibLayout(MakeHeader(header), DIB_RGB_COLORS, {}, layout));
        EXPECT_EQ(layout.headerBytes, c.headerBytes);
        EXPECT_EQ(layout.tableEntries, c.tableEntries);
    }
}

} // namespace
} // namespace orvella::test
