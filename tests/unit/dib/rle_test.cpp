/*
 * Checks the run-length decoders for 8 and 4 bits per pixel, using short streams written out by
 * hand. Pixels a stream jumps over stay unwritten, and the decoder reports them through
 * transparency and a separate mask; a stream covering the whole picture gives an opaque image
 * without a mask. A last group of cases settles which incomplete or overrunning streams are still
 * accepted.
 */
#include "dib_fixture.h"
#include "platform/dib/dib_decode.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// Works as a marker because the colours expected here are opaque and so never equal 0.
constexpr QRgb kSkipped = 0; // transparent

// Asks for the palette indices alongside the colours, so both can be compared after one decode.
dib::DecodeOptions KeepIndices() {
    dib::DecodeOptions o;
    o.keepIndices = true;
    return o;
}

// Expected pixels are listed from the top row down, although the streams start at the bottom. They
// must number width times height, as the lookup is not bounds-checked.
void ExpectPixels(const dib::DecodedDib& out, const std::vector<QRgb>& pixels) {
    const int w = out.image.width();
    for (int y = 0; y < out.image.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb want = pixels[static_cast<std::size_t>(y * w + x)];
            EXPECT_EQ(PixelAt(out.image, x, y), want) << x << "," << y;
            // When there is a mask, it must hold 1 exactly where a pixel was written and 0 where
            // it was skipped.
            if (!out.written.isNull()) {
                EXPECT_EQ(out.written.pixelIndex(x, y), want == kSkipped ? 0 : 1) << x << "," << y;
            }
        }
}

TEST(Rle8, RunsLiteralsDeltasAndLineEndsLeaveSkippedPixelsUnwritten) {
    const Bytes header = MakeHeader({.width = 4,
                                     .height = 3,
                                     .bitCount = 8,
                                     .compression = BI_RLE8,
                                     .clrUsed = 4,
                                     .colors = {kRed, kGreen, kBlue, kWhite}});
    // After the green pixel the position is x 1 on the bottom row, and the delta moves it to x 2
    // on the middle row. The run of five then has room for two reds. The line end goes to the
    // start of the top row, where three literals and one green fill all four pixels.
    const Bytes stream = {
        1, 1,             // bottom row: green
        0, 2, 1, 1,       // delta one right and one up
        5, 0,             // a run past the right edge is cut there
        0, 0,             // line end
        0, 3, 2, 3, 2, 0, // literal blue, white, blue, padded to 16 bits
        1, 1,             // green
        0, 1,             // end of bitmap
        9, 9,             // never read
    };
    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodeDib(header, stream, KeepIndices(), out)) << GetLastError();
    // Skipped pixels need transparency, hence the alpha format.
    ASSERT_EQ(out.image.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(out.written.isNull());
    ExpectPixels(out, {kBlue, kWhite, kBlue, kGreen,   //
                       kSkipped, kSkipped, kRed, kRed, //
                       kGreen, kSkipped, kSkipped, kSkipped});
    ASSERT_EQ(out.indices.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.indices.pixelIndex(1, 0), 3);
    // Index 0 is a real red pixel here, so an index alone cannot tell written from skipped.
    EXPECT_EQ(out.indices.pixelIndex(2, 1), 0);
}

TEST(Rle4, NibblesAlternateAndAFullCoverIsOpaque) {
    std::vector<QRgb> table;
    // Steps of 17 spread the 16 entries over 0 to 255, giving each index its own red.
    for (int i = 0; i < 16; ++i)
        table.push_back(qRgb(i * 17, 0, 0));
    const Bytes header = MakeHeader(
        {.width = 5, .height = 2, .bitCount = 4, .compression = BI_RLE4, .colors = table});
    // The run 5, 0x12 alternates its nibbles as 1, 2, 1, 2, 1 on the bottom row. The literal of
    // five takes 3, 4, 5, 6, 7 from three bytes, ignores the last nibble, and has a fourth byte to
    // reach an even length.
    const Bytes stream = {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};
    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodeDib(header, stream, {}, out)) << GetLastError();
    EXPECT_EQ(out.image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(out.written.isNull());
    std::vector<QRgb> want;
    for (int i : {3, 4, 5, 6, 7, 1, 2, 1, 2, 1})
        want.push_back(table[static_cast<std::size_t>(i)]);
    ExpectPixels(out, want);
}

// Accepted means the decode succeeds, even if the stream leaves pixels unwritten.
struct StreamCase {
    const char* name;
    Bytes stream;
    bool accepted;
};

class Rle8Stream : public testing::TestWithParam<StreamCase> {};

TEST_P(Rle8Stream, EndsSafely) {
    // With 256 entries any index byte is valid, so only the structure of the stream decides the
    // result.
    const Bytes header = MakeHeader({.width = 3,
                                     .height = 2,
                                     .bitCount = 8,
                                     .compression = BI_RLE8,
                                     .colors = std::vector<QRgb>(256, kBlue)});
    dib::DecodedDib out;
    SetLastError(0);
    EXPECT_EQ(dib::DecodeDib(header, GetParam().stream, {}, out),
              GetParam().accepted ? TRUE : FALSE);
    if (!GetParam().accepted) {
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
}

// A stream may stop between commands, after a lone count byte, or without the pad of a complete
// literal. It is refused when a delta lacks its second byte or a literal its pixels. Moving
// outside the 3 by 2 picture is no error, and further commands there are still accepted.
INSTANTIATE_TEST_SUITE_P(
    Ends, Rle8Stream,
    testing::Values(StreamCase{"Empty", {}, true}, StreamCase{"NoEndMark", {3, 1}, true},
                    StreamCase{"LoneTrailingByte", {3, 1, 0}, true},
                    StreamCase{"DeltaCut", {0, 2, 1}, false},
                    StreamCase{"LiteralCut", {0, 5, 1, 2}, false},
                    StreamCase{"LiteralPadMissingAtEnd", {0, 3, 1, 2, 3}, true},
                    StreamCase{"DeltaFarOutside", {0, 2, 255, 255, 4, 1, 0, 0, 4, 1}, true},
                    StreamCase{"RowsBeyondTheTop", {0, 0, 0, 0, 0, 0, 0, 0, 3, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvella::test
