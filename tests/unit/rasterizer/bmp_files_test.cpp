// The BMP files of both methods byte for byte, at every depth, with and
// without grey.
#include "tests/unit/rasterizer/raster_test.h"

#include "platform/dib/color_tables.h"
#include "platform/dib/dib_layout.h"
#include "viewer/export/rasterizer.h"

#include <cstring>

namespace {

using orvella::test::Bmp;
using orvella::test::RasterTest;
using orvella::test::ReadBmp;

// Render writes out.bmp by the given method and returns it parsed, so a later Render in the same
// test overwrites the file but not a Bmp already returned.
class BmpFiles : public RasterTest {
  protected:
    // The quadrant page at 37 x 23 pixels (odd sizes pad every row).
    Bmp Render(int method, int bits, int grey, int width = 37, int height = 23) {
        const std::string out = root / "out.bmp";
        // The 1 before width and height makes the conversion use that size, with both resolutions
        // 0. EXPECT is needed because ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(orvella::raster::ConvertEmfToBmp(
                      {page.c_str(), out.c_str(), bits, 0, 0, grey, 1, width, height}, method),
                  1);
        return ReadBmp(out);
    }
    const std::string page = QuadrantPage();
};

// Rows are padded to four bytes: 37 pixels take 5 bytes at 1 bit and are stored as 8; at 24 bits
// they take 111 and are stored as 112.
std::size_t Stride(int width, int bits) {
    return orvella::dib::DibStride(static_cast<std::size_t>(width), bits);
}

// Copies the first entries of the table. The table must hold at least that many, since the range
// is not checked.
std::vector<QRgb> Table(const Bmp& bmp, std::size_t entries) {
    return {bmp.table.begin(), bmp.table.begin() + static_cast<std::ptrdiff_t>(entries)};
}

TEST_F(BmpFiles, MappedFileLayoutAtEveryDepth) {
    struct Case {
        int bits;
        DWORD entries;
    } cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Bmp bmp = Render(0, c.bits, 0);
        ASSERT_TRUE(bmp.ok);
        // Headers of 14 and 40 bytes, the table and two zero bytes right before the pixels: 56
        // without a table, 1080 at 8 bits.
        const DWORD offBits = 56 + 4 * c.entries;
        const DWORD image = static_cast<DWORD>(Stride(37, c.bits) * 23);
        EXPECT_EQ(bmp.file.bfType, 0x4D42);
        // DWORD{} makes a copy, because bfSize lies unaligned at offset 2 of the file header and
        // EXPECT_EQ takes its arguments by reference.
        EXPECT_EQ(DWORD{bmp.file.bfSize}, offBits + image);
        EXPECT_EQ(bmp.bytes.size(), DWORD{bmp.file.bfSize});
        EXPECT_EQ(DWORD{bmp.file.bfReserved1}, 0);
        EXPECT_EQ(DWORD{bmp.file.bfReserved2}, 0);
        EXPECT_EQ(DWORD{bmp.file.bfOffBits}, offBits);
        EXPECT_EQ(bmp.info.biSize, 40u);
        EXPECT_EQ(bmp.info.biWidth, 37);
        EXPECT_EQ(bmp.info.biHeight, 23);
        EXPECT_EQ(bmp.info.biPlanes, 1);
        EXPECT_EQ(bmp.info.biBitCount, c.bits);
        EXPECT_EQ(bmp.info.biCompression, BI_RGB);
        EXPECT_EQ(bmp.info.biSizeImage, image);
        EXPECT_EQ(bmp.info.biXPelsPerMeter, 0);
        EXPECT_EQ(bmp.info.biYPelsPerMeter, 0);
        EXPECT_EQ(bmp.info.biClrUsed, c.entries);
        EXPECT_EQ(bmp.info.biClrImportant, 0u);
        EXPECT_EQ(bmp.bytes.substr(offBits - 2, 2), std::string(2, '\0'));
        // Reserved bytes of the table entries are 0 as well.
        for (DWORD i = 0; i < c.entries; ++i)
            EXPECT_EQ(bmp.bytes[54 + 4 * i + 3], '\0');
    }
}

// At 8 bits this method stores a ramp of 256 greys rather than the standard colours, which is why
// red comes out grey there.
TEST_F(BmpFiles, MappedFileTables) {
    std::vector<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey.push_back(qRgb(i, i, i));
    auto vga = orvella::dib::StandardColors(4);
    EXPECT_EQ(Table(Render(0, 1, 0), 2), (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(Table(Render(0, 4, 0), 16), std::vector<QRgb>(vga.begin(), vga.end()));
    EXPECT_EQ(Table(Render(0, 8, 0), 256), grey);
}

TEST_F(BmpFiles, SavedFileLayoutAtEveryDepth) {
    struct Case {
        int bits;
        DWORD tableBytes;
        DWORD compression;
        DWORD masks[3];
    } cases[] = {
        {1, 8, BI_RGB, {}},    {4, 64, BI_RGB, {}},
        {8, 1024, BI_RGB, {}}, {16, 12, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
        {24, 0, BI_RGB, {}},   {32, 12, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Bmp bmp = Render(1, c.bits, 0);
        ASSERT_TRUE(bmp.ok);
        // There is no gap here: the table, or three masks of four bytes, runs up to the pixels, so
        // 16 bits gives 54 + 12 = 66.
        const DWORD offBits = 54 + c.tableBytes;
        const DWORD image = static_cast<DWORD>(Stride(37, c.bits) * 23);
        EXPECT_EQ(DWORD{bmp.file.bfOffBits}, offBits);
        EXPECT_EQ(DWORD{bmp.file.bfSize}, offBits + image);
        EXPECT_EQ(bmp.bytes.size(), DWORD{bmp.file.bfSize});
        EXPECT_EQ(bmp.info.biSize, 40u);
        EXPECT_EQ(bmp.info.biHeight, 23);
        EXPECT_EQ(bmp.info.biBitCount, c.bits);
        EXPECT_EQ(bmp.info.biCompression, c.compression);
        EXPECT_EQ(bmp.info.biSizeImage, image);
        // The desktop model: 1920 x 1080 pixels on 508 x 286 mm.
        EXPECT_EQ(bmp.info.biXPelsPerMeter, 1920 * 1000 / 508);
        EXPECT_EQ(bmp.info.biYPelsPerMeter, 1080 * 1000 / 286);
        // 0 stands for the full table of the depth, whereas method 0 writes the count.
        EXPECT_EQ(bmp.info.biClrUsed, 0u);
        if (c.compression == BI_BITFIELDS) {
            EXPECT_EQ(std::memcmp(bmp.masks, c.masks, sizeof c.masks), 0);
        }
        if (c.bits <= 8) {
            auto standard = orvella::dib::StandardColors(c.bits);
            EXPECT_EQ(bmp.table, std::vector<QRgb>(standard.begin(), standard.end()));
        }
    }
}

// The four points read lie near the middle of the quadrants, so rounding at their edges does not
// matter. The greys agree with the mean of the channels: (255 + 0 + 0) / 3 = 85 and (1 + 1 + 2) /
// 3 = 1. In 5 bits 85 becomes 10 of 31, which widens back to 82. With 16 colours it becomes 128,
// which is 43 away while black is 85 away. With two colours red ends up black, the nearer of the
// two.
TEST_F(BmpFiles, PixelsAtEveryDepthMethodAndGrey) {
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    const QRgb grey85 = qRgb(85, 85, 85);
    struct Case {
        int method;
        int bits;
        int grey;
        QRgb topLeft;  // red
        QRgb topRight; // (1, 1, 2)
    } cases[] = {
        {0, 24, 0, red, qRgb(1, 1, 2)},
        {0, 32, 0, red, qRgb(1, 1, 2)},
        {0, 16, 0, red, black},
        {0, 8, 0, grey85, qRgb(1, 1, 1)}, // the table holds only greys
        {0, 4, 0, red, black},
        {0, 1, 0, black, black},
        {0, 24, 1, grey85, qRgb(1, 1, 1)},
        {0, 32, 1, grey85, qRgb(1, 1, 1)},
        {0, 16, 1, qRgb(82, 82, 82), black}, // 85 kept in 5 bits
        {0, 8, 1, grey85, qRgb(1, 1, 1)},
        {0, 4, 1, qRgb(128, 128, 128), black},
        {1, 24, 0, red, qRgb(1, 1, 2)},
        {1, 32, 0, red, qRgb(1, 1, 2)},
        {1, 16, 0, red, black},
        {1, 8, 0, red, black},
        {1, 4, 0, red, black},
        {1, 1, 0, black, black},
        {1, 24, 1, grey85, qRgb(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << c.method << ", " << c.bits << " bits, grey " << c.grey);
        Bmp bmp = Render(c.method, c.bits, c.grey);
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.Colour(9, 5), c.topLeft);
        EXPECT_EQ(bmp.Colour(28, 5), c.topRight);
        EXPECT_EQ(bmp.Colour(9, 18), white);
        EXPECT_EQ(bmp.Colour(28, 18), white);
    }
}

TEST_F(BmpFiles, DefaultDepthIsTwentyFourBitsMappedAndTheScreensInMemory) {
    // A depth of 0 leaves the choice to the method.
    Bmp mapped = Render(0, 0, 0);
    EXPECT_EQ(mapped.info.biBitCount, 24);
    EXPECT_EQ(DWORD{mapped.file.bfOffBits}, 56u);
    Bmp saved = Render(1, 0, 0);
    EXPECT_EQ(saved.info.biBitCount, 32);
    EXPECT_EQ(saved.info.biCompression, BI_BITFIELDS);
    EXPECT_EQ(saved.Colour(9, 5), qRgb(255, 0, 0));
}

TEST_F(BmpFiles, SavedPixelsOfExactlyTwoChunks) {
    // 128 x 128 at 32 bits: 65536 bytes of pixels, two whole chunks.
    Bmp bmp = Render(1, 32, 0, 128, 128);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.info.biSizeImage, 65536u);
    EXPECT_EQ(bmp.bytes.size(), 54u + 12u + 65536u);
    // Rows are stored bottom up, 512 bytes each and 64 to a chunk. The bottom corner is therefore
    // in the first chunk, and row 10 from the top, stored at index 117, in the second.
    EXPECT_EQ(bmp.Colour(127, 127), qRgb(255, 255, 255));
    EXPECT_EQ(bmp.Colour(10, 10), qRgb(255, 0, 0));
}

TEST_F(BmpFiles, ExistingDestinationIsReplaced) {
    const std::string out = root / "out.bmp";
    // Far longer than the 2632 bytes method 0 writes, so old content left at the end would make
    // the size exceed bfSize. Method 1 then replaces that file with its own 2630 bytes.
    orvella::test::WriteFile(out, std::string(200000, 'x'));
    for (int method : {0, 1}) {
        ASSERT_EQ(orvella::raster::ConvertEmfToBmp(
                      {page.c_str(), out.c_str(), 24, 0, 0, 0, 1, 37, 23}, method),
                  1);
        Bmp bmp = ReadBmp(out);
        EXPECT_EQ(bmp.bytes.size(), DWORD{bmp.file.bfSize}) << method;
        EXPECT_EQ(bmp.Colour(9, 5), qRgb(255, 0, 0)) << method;
    }
}

} // namespace
