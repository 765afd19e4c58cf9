/*
 * Checks DIBs whose bits are a complete PNG or JPEG stream instead of rows of pixels. Pictures are
 * compressed in memory with Qt, paired with a header naming the compression and the stream's
 * length, and handed to the decoder. The tests then compare pixels, or expect a refusal when
 * header and stream disagree or the stream is damaged.
 */
#include "dib_fixture.h"
#include "platform/dib/dib_decode.h"
#include "platform/kernel/last_error.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Quality 100 keeps JPEG losses small. A failed save is reported with the format name but does not
// stop the caller, which then works on whatever was written.
Bytes Encode(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, 100)) << format;
    return Bytes(data.begin(), data.end());
}

// Holds an opaque, a half transparent and a fully transparent pixel. ARGB32 stores straight
// colour, so the transparent pixel at (2, 1) still carries its blue.
QImage TranslucentPicture() {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 128));
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 1, qRgba(0, 0, 255, 0));
    return image;
}

// The bit count is 0 because the embedded stream defines its own depth; sizeImage holds the
// stream's byte count.
Bytes EmbeddedHeader(int width, int height, DWORD compression, std::size_t size) {
    return MakeHeader({.width = width,
                       .height = height,
                       .bitCount = 0,
                       .compression = compression,
                       .sizeImage = static_cast<DWORD>(size)});
}

TEST(EmbeddedPng, AlphaIsKeptOnlyWhenAskedFor) {
    const Bytes png = Encode(TranslucentPicture(), "PNG");
    const Bytes header = EmbeddedHeader(3, 2, BI_PNG, png.size());

    dib::DecodedDib opaque;
    ASSERT_TRUE(dib::DecodeDib(header, png, {}, opaque)) << GetLastError();
    EXPECT_EQ(opaque.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(opaque.image, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(opaque.image, 1, 0), qRgb(200, 100, 50));
    // Without alpha the hidden blue of the fully transparent pixel comes out at full strength.
    EXPECT_EQ(PixelAt(opaque.image, 2, 1), qRgb(0, 0, 255));

    dib::DecodeOptions withAlpha;
    withAlpha.alpha = dib::AlphaUse::Premultiplied; // PNG alpha is straight all the same
    dib::DecodedDib translucent;
    ASSERT_TRUE(dib::DecodeDib(header, png, withAlpha, translucent));
    EXPECT_EQ(translucent.image.format(), QImage::Format_ARGB32_Premultiplied);
    // The stored colour is straight, so it must be multiplied once: (200, 100, 50) at alpha 128
    // becomes (100, 50, 25).
    EXPECT_EQ(PixelAt(translucent.image, 1, 0), qPremultiply(qRgba(200, 100, 50, 128)));
    EXPECT_EQ(PixelAt(translucent.image, 2, 1), 0u);
}

TEST(EmbeddedJpeg, DecodesCloseToTheSource) {
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    const Bytes jpeg = Encode(picture, "JPEG");
    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodeDib(EmbeddedHeader(16, 8, BI_JPEG, jpeg.size()), jpeg, {}, out))
        << GetLastError();
    ASSERT_EQ(out.image.size(), QSize(16, 8));
    const QRgb p = PixelAt(out.image, 5, 5);
    // JPEG is lossy, so even a plain colour may come back a few steps off.
    EXPECT_NEAR(qRed(p), 40, 3);
    EXPECT_NEAR(qGreen(p), 120, 3);
    EXPECT_NEAR(qBlue(p), 200, 3);
}

TEST(EmbeddedImages, MismatchesAndGarbageAreRefused) {
    const Bytes png = Encode(TranslucentPicture(), "PNG");
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::white);
    const Bytes jpeg = Encode(small, "JPEG");
    const Bytes garbage(64, 0x5A);
    struct Case {
        const char* name;
        Bytes header;
        // A reference, so the streams are not copied. The temporary in the last case lives as long
        // as the array, since brace initialisation of an aggregate extends it.
        const Bytes& bits;
    };
    // The PNG is 3 by 2 and the JPEG 4 by 4. Each named-wrongly case therefore has matching
    // dimensions, leaving the compression as the only mismatch.
    const Case cases[] = {
        {"WrongSize", EmbeddedHeader(4, 2, BI_PNG, png.size()), png},
        {"PngNamedJpeg", EmbeddedHeader(3, 2, BI_JPEG, png.size()), png},
        {"JpegNamedPng", EmbeddedHeader(4, 4, BI_PNG, jpeg.size()), jpeg},
        {"Garbage", EmbeddedHeader(4, 4, BI_JPEG, garbage.size()), garbage},
        {"Empty", EmbeddedHeader(4, 4, BI_PNG, 0), Bytes{}},
    };
    for (const Case& c : cases) {
        dib::DecodedDib out;
        SetLastError(0);
        EXPECT_FALSE(dib::DecodeDib(c.header, c.bits, {}, out)) << c.name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.name;
    }
    // Half a PNG keeps its signature and start, so the failure has to come from the missing
    // remainder. Only the refusal is checked here, not the error code.
    const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    dib::DecodedDib out;
    EXPECT_FALSE(dib::DecodeDib(EmbeddedHeader(3, 2, BI_PNG, cut.size()), cut, {}, out));
}

} // namespace
} // namespace orvella::test
