/*
 * Checks the conversion of pictures to DIB rows, mostly by encoding and then decoding again with a
 * matching header. The round trip draws its pixels from colours the target depth can hold, so
 * equality can be exact. Separate tests pin down byte order, alpha, row numbering and refused
 * requests with bytes worked out by hand. The fixed colour tables are checked last, because the
 * encoder's palette depths and the headers built here both rest on them.
 */
#include "dib_fixture.h"
#include "platform/dib/color_tables.h"
#include "platform/dib/dib_decode.h"
#include "platform/dib/dib_encode.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>
#include <random>

namespace orvella::test {
namespace {

using dib::ChannelMasks;
using dib::EncodeTarget;

// The name becomes part of the test's name, so it must be unique in the suite and made of letters,
// digits or underscores.
struct RoundTripCase {
    const char* name;
    EncodeTarget target;
};

// A colour the depth represents exactly, so decoding gives it back.
QRgb Representable(const EncodeTarget& t, std::mt19937& rng) {
    // Palette depths can only hold their table's colours, so one entry is picked instead of a free
    // RGB value.
    if (t.bitCount <= 8) {
        const auto table = dib::StandardColors(t.bitCount);
        return table[rng() % table.size()];
    }
    // Spreads a 5 or 6 bit value over 8 bits by repeating its top bits in the low ones, so the
    // extremes map to 0 and 255. Five bits: 31 gives 255 and 16 gives 132. Six bits: 32 gives 130.
    auto widen = [&](int bits) {
        const int v = static_cast<int>(rng() % (1u << bits));
        return bits == 5 ? (v << 3 | v >> 2) : (bits == 6 ? (v << 2 | v >> 4) : v);
    };
    if (t.bitCount == 16) {
        // Only the 565 layout has this green mask; otherwise 16 bits are taken as 555, with five
        // bits for green too.
        const bool six = t.masks.green == 0x07E0;
        return qRgb(widen(5), widen(six ? 6 : 5), widen(5));
    }
    return qRgb(widen(8), widen(8), widen(8));
}

// Describes the encoder's output to the decoder. Both must agree on row direction, table and
// masks, or the round trip compares different layouts. A negative height marks a top-down DIB.
Bytes HeaderFor(const EncodeTarget& t, int width, int height) {
    HeaderFields fields{.width = width,
                        .height = t.topDown ? -height : height,
                        .bitCount = static_cast<WORD>(t.bitCount),
                        .compression = t.compression};
    const auto table = dib::StandardColors(t.bitCount);
    fields.colors.assign(table.begin(), table.end());
    // Three masks, without alpha, are what follows a 40-byte header with BI_BITFIELDS.
    if (t.compression == BI_BITFIELDS)
        fields.masks = {t.masks.red, t.masks.green, t.masks.blue};
    return MakeHeader(fields);
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodingTheBitsGivesThePictureBack) {
    const EncodeTarget& target = GetParam().target;
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    const int width = 5, height = 3;
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Representable(target, rng));
    const std::size_t stride = dib::DibStride(width, target.bitCount);
    // The non-zero filler exposes bytes the encoder leaves untouched; with a zeroed buffer the
    // padding check below could not fail for them.
    Bytes bits(stride * height, 0xEE);
    ASSERT_EQ(dib::EncodeDibRows(picture, target, 0, height, bits), height) << GetLastError();

    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodeDib(HeaderFor(target, width, height), bits, {}, out)) << GetLastError();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(PixelAt(out.image, x, y), picture.pixel(x, y)) << x << "," << y;
    // Padding at the end of each row is zero.
    const std::size_t used = (static_cast<std::size_t>(width) * target.bitCount + 7) / 8;
    // Five pixels take 1 byte at 1 bit and 15 at 24 bits, in rows of 4 and 16 bytes. The odd width
    // thus leaves padding at each depth except 32 bits, where the row is exactly 20 bytes and the
    // inner loop does nothing.
    for (int y = 0; y < height; ++y)
        for (std::size_t i = used; i < stride; ++i)
            EXPECT_EQ(bits[y * stride + i], 0) << "row " << y << " byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Depths, RoundTrip,
    testing::Values(RoundTripCase{"Mono", {.bitCount = 1}}, RoundTripCase{"Vga", {.bitCount = 4}},
                    RoundTripCase{"Halftone", {.bitCount = 8}},
                    RoundTripCase{"HalftoneTopDown", {.bitCount = 8, .topDown = true}},
                    RoundTripCase{"Rgb555", {.bitCount = 16}},
                    RoundTripCase{"Fields565",
                                  {.bitCount = 16,
                                   .compression = BI_BITFIELDS,
                                   .masks = {0xF800, 0x07E0, 0x001F, 0}}},
                    RoundTripCase{"Bgr24", {.bitCount = 24}},
                    RoundTripCase{"Bgr24TopDown", {.bitCount = 24, .topDown = true}},
                    RoundTripCase{"Rgb32", {.bitCount = 32}},
                    RoundTripCase{"Fields32Swapped",
                                  {.bitCount = 32,
                                   .compression = BI_BITFIELDS,
                                   .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Encode, ThirtyTwoBitsKeepPremultipliedAlphaAndZeroTheByteOfOpaquePictures) {
    QImage translucent(1, 1, QImage::Format_ARGB32_Premultiplied);
    // For this format setPixel stores the value as given, so the channels are already
    // premultiplied and must reach the bits unchanged, in the order blue, green, red, alpha.
    translucent.setPixel(0, 0, qRgba(0x10, 0x20, 0x30, 0x40));
    Bytes bits(4);
    ASSERT_EQ(dib::EncodeDibRows(translucent, {.bitCount = 32}, 0, 1, bits), 1);
    EXPECT_EQ(bits, (Bytes{0x30, 0x20, 0x10, 0x40}));

    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    ASSERT_EQ(dib::EncodeDibRows(opaque, {.bitCount = 32}, 0, 1, bits), 1);
    // RGB32 keeps 0xFF in its top byte in memory, yet the encoded fourth byte must be 0.
    EXPECT_EQ(bits, (Bytes{3, 2, 1, 0}));
}

TEST(Encode, RowRangesCountFromTheBottomOfABottomUpDib) {
    QImage picture(2, 4, QImage::Format_RGB32);
    // Red holds the row number, which makes a row recognisable from a single byte.
    for (int y = 0; y < 4; ++y)
        picture.setPixel(0, y, qRgb(y, 0, 0));
    const EncodeTarget target{.bitCount = 24};
    // Two 24-bit pixels take 6 bytes, padded to 8 a row.
    Bytes all(8 * 4), part(8 * 2);
    ASSERT_EQ(dib::EncodeDibRows(picture, target, 0, 4, all), 4);
    ASSERT_EQ(dib::EncodeDibRows(picture, target, 1, 2, part), 2);
    // Starting at row 1 for two rows must equal bytes 8 to 23 of the full encoding.
    EXPECT_EQ(part, Bytes(all.begin() + 8, all.begin() + 24));
    // Index 2 is the red byte of the first pixel, after blue and green.
    EXPECT_EQ(all[2], 3); // the first row in the bits is the picture's bottom row
    // Rows past the top are cut off.
    EXPECT_EQ(dib::EncodeDibRows(picture, target, 3, 5, all), 1);
}

TEST(Encode, PicturesOfOtherFormatsAreConverted) {
    // Nine pixels spill into a second byte. The leftmost pixel is the highest bit, so pixels 0 and
    // 8 give 0x80 in bytes 0 and 1, followed by two bytes of padding.
    QImage mono(9, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(0, 0, 1);
    mono.setPixel(8, 0, 1);
    Bytes bits(4);
    ASSERT_EQ(dib::EncodeDibRows(mono, {.bitCount = 1}, 0, 1, bits), 1);
    EXPECT_EQ(bits, (Bytes{0x80, 0x80, 0, 0}));
}

TEST(Encode, BadRequestsFail) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Bytes bits(64);
    struct Case {
        // The requested size sets the length of the span, so a short buffer is simulated over one
        // real 64-byte array. No case may ask for more than 64.
        const char* name;
        QImage picture;
        EncodeTarget target;
        int first, count;
        std::size_t size;
        DWORD error;
    };
    // Apart from the short buffer, each case breaks a rule about the picture, target or row range.
    // The overlapping masks share 0x0F00. Rows of four 24-bit pixels take 12 bytes, so 47 is one
    // short of four rows.
    const Case cases[] = {
        {"NullPicture", QImage(), {}, 0, 1, 64, ERROR_INVALID_PARAMETER},
        {"TwoBits", picture, {.bitCount = 2}, 0, 1, 64, ERROR_INVALID_PARAMETER},
        {"FieldsAt24",
         picture,
         {.bitCount = 24, .compression = BI_BITFIELDS},
         0,
         1,
         64,
         ERROR_INVALID_PARAMETER},
        {"OverlappingMasks",
         picture,
         {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xFF00, 0x0FF0, 0x000F, 0}},
         0,
         1,
         64,
         ERROR_INVALID_PARAMETER},
        {"Rle",
         picture,
         {.bitCount = 8, .compression = BI_RLE8},
         0,
         1,
         64,
         ERROR_INVALID_PARAMETER},
        {"FirstRowBeyond", picture, {}, 4, 1, 64, ERROR_INVALID_PARAMETER},
        {"NoRows", picture, {}, 0, 0, 64, ERROR_INVALID_PARAMETER},
        {"BufferShort", picture, {}, 0, 4, 47, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so an error left by the previous case cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(dib::EncodeDibRows(c.picture, c.target, c.first, c.count,
                                     std::span<BYTE>(bits.data(), c.size)),
                  0)
            << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST(StandardColors, TablesHaveTheDocumentedEntries) {
    EXPECT_EQ(dib::StandardColors(1).size(), 2u);
    EXPECT_TRUE(dib::StandardColors(24).empty());
    const auto vga = dib::StandardColors(4);
    ASSERT_EQ(vga.size(), 16u);
    // Index 7 is the lighter grey and 8 the darker one, so brightness does not rise with the index
    // here.
    EXPECT_EQ(vga[7], qRgb(192, 192, 192));
    EXPECT_EQ(vga[8], qRgb(128, 128, 128));
    EXPECT_EQ(vga[12], qRgb(0, 0, 255));
    const auto halftone = dib::StandardColors(8);
    ASSERT_EQ(halftone.size(), 256u);
    EXPECT_EQ(halftone[0], qRgb(0, 0, 0));
    // The colour cube starts at index 10, with red weighing 36, green 6 and blue 1, in steps of
    // 51. Levels 5, 2 and 1 give index 203 and the colour (255, 102, 51).
    EXPECT_EQ(halftone[10 + 36 * 5 + 6 * 2 + 1], qRgb(255, 102, 51));
    // The cube's 216 entries end at 225, so 226 is the first entry after it.
    EXPECT_EQ(halftone[226], qRgb(10, 10, 10));
    EXPECT_EQ(halftone[255], qRgb(255, 255, 255));
    EXPECT_EQ(dib::FromRgbQuad(dib::ToRgbQuad(qRgb(1, 2, 3))), qRgb(1, 2, 3));
}

} // namespace
} // namespace orvella::test
