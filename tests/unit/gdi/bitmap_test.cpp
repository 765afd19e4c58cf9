// DIB sections, reading bitmaps back as DIB bits, block transfers and
// their raster operations.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"

#include "platform/dib/color_tables.h"
#include "platform/dib/dib_layout.h"
#include "platform/kernel/file_info.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/handles.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using orvella::test::Canvas;

// A COLORREF keeps red in its low byte, so this is 0x0000FF. DIB pixels store blue first, which is
// why the tests look for red at byte 2 of a pixel.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The fields not set here stay zero, so the format is uncompressed BI_RGB with the default colour
// count. A negative height asks for top-down rows. Callers that need a colour table or masks copy
// only the header into a larger struct.
BITMAPINFO Info(int width, int height, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    return info;
}

TEST(DibSection, BottomUpRowsComeFirstInMemoryFromTheBottom) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = Info(4, 3, 24);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, kRed);         // top-left of the picture
    SetPixel(dc, 3, 2, RGB(0, 0, 9)); // bottom-right
    // GDI may batch drawing calls, so they must be flushed before the section's memory is read
    // directly.
    GdiFlush();
    const BYTE* b = static_cast<const BYTE*>(bits);
    // Rows are 12 bytes; the last row in memory is the picture's top.
    EXPECT_EQ(b[2 * 12 + 2], 255); // red of (0, 0)
    EXPECT_EQ(b[2 * 12 + 0], 0);
    // The picture's row 2 is row 0 in memory, and x = 3 at 3 bytes a pixel starts at byte 9, its
    // blue.
    EXPECT_EQ(b[3 * 3 + 0], 9); // blue of (3, 2) in the first row
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(DibSection, EightBitSectionsAreWrittenBackAsIndices) {
    HDC dc = CreateCompatibleDC(nullptr);
    // BITMAPINFO has room for one colour only. This struct places a longer table directly behind
    // the header, where GDI expects it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header = Info(8, 2, 8).bmiHeader;
    // Zero would mean a full table of 256 colours at this depth, more than the struct holds.
    info.header.biClrUsed = 2;
    info.colors[0] = {0, 0, 0, 0};
    // RGBQUAD runs blue, green, red, so the third value makes entry 1 pure red.
    info.colors[1] = {0, 0, 255, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 5, 1, kRed);
    GdiFlush();
    // Rows are 8 bytes and y = 1 is the bottom one, so the pixel is byte 5 and holds index 1. Byte
    // 13 is the same column in the top row and stays 0.
    EXPECT_EQ(static_cast<const BYTE*>(bits)[5], 1); // bottom row first
    EXPECT_EQ(static_cast<const BYTE*>(bits)[8 + 5], 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(DibSection, InAFileMappingDrawingWritesTheFile) {
    orvella::test::TempRoot root;
    std::string path = root / "page.bin";
    const DWORD offset = 54; // as a BMP's pixel data would start
    const int w = 4, h = 2;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping =
        CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, offset + w * h * 4, nullptr);
    ASSERT_NE(mapping, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = Info(w, h, 32);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, mapping, offset);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 1, 1, kRed); // bottom row: the first in the file
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The section, the mapping and the file are released in that order before reading back. The
    // file was opened with share mode 0, so it could not be opened again while this handle lives.
    CloseHandle(mapping);
    CloseHandle(file);
    std::string bytes = orvella::test::ReadFile(path);
    ASSERT_EQ(bytes.size(), offset + w * h * 4u);
    // Pixel (1, 1) is the second of the first stored row, at 54 + 4 = 58. Its blue is byte 58 and
    // its red byte 60.
    EXPECT_EQ(static_cast<BYTE>(bytes[offset + 4 + 2]), 255);
    EXPECT_EQ(static_cast<BYTE>(bytes[offset + 4]), 0);
}

TEST(GetDIBits, ConvertsToEveryDepthWithItsColourTable) {
    Canvas c(8, 2);
    // The canvas starts white, so pixel 2, which is never set, serves as the white sample.
    SetPixel(c.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(c.dc(), 1, 0, RGB(255, 0, 0));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(c.dc(), OBJ_BITMAP));
    for (int depth : {1, 4, 8, 16, 24, 32}) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header = Info(8, -2, depth).bmiHeader; // top-down
        // Rows are padded to 4 bytes. At 1 bit, 8 pixels fill one byte but the stride is 4, giving
        // 8 bytes for two rows.
        std::vector<BYTE> bits(orvella::dib::DibStride(8, depth) * 2);
        ASSERT_EQ(GetDIBits(c.dc(), bitmap, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS),
                  2)
            << depth;
        EXPECT_EQ(info.header.biSizeImage, bits.size()) << depth;
        auto colourAt = [&](int x) -> QRgb {
            switch (depth) {
            case 1:
            case 4:
            case 8: {
                int perByte = 8 / depth;
                // The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 2 is
                // shifted down by 5; at 4 bits, x = 1 is shifted by 0 and takes the low half.
                int index = (bits[x / perByte] >> ((perByte - 1 - x % perByte) * depth)) &
                            ((1 << depth) - 1);
                return orvella::dib::FromRgbQuad(info.colors[index]);
            }
            case 16: {
                // Without masks a 16-bit pixel is 5-5-5, low byte first. Full intensity reads as
                // 31 << 3 = 248, or 0xF8.
                WORD v = static_cast<WORD>(bits[2 * x] | bits[2 * x + 1] << 8);
                return qRgb((v >> 10 & 31) << 3, (v >> 5 & 31) << 3, (v & 31) << 3);
            }
            default: {
                int n = depth / 8;
                return qRgb(bits[n * x + 2], bits[n * x + 1], bits[n * x]);
            }
            }
        };
        // 16 bits keep five bits a channel.
        QRgb full = depth == 16 ? 0xF8 : 0xFF;
        EXPECT_EQ(colourAt(0) & 0xFFFFFF, 0u) << depth;
        EXPECT_EQ(colourAt(2) & 0xFFFFFF, full << 16 | full << 8 | full) << depth;
        // A two-colour table need not contain red, so 1 bit is checked for black and white only.
        if (depth > 1) {
            EXPECT_EQ(colourAt(1) & 0xFFFFFF, full << 16) << depth;
        }
    }
}

TEST(GetDIBits, BitFieldsWithoutMasksHandBackTheMasksUsed) {
    Canvas c(2, 1);
    SetPixel(c.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(c.dc(), 1, 0, RGB(0, 0, 255));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(c.dc(), OBJ_BITMAP));
    const struct {
        int depth;
        DWORD red, green, blue;
    } cases[] = {{16, 0xF800, 0x07E0, 0x001F}, {32, 0xFF0000, 0xFF00, 0xFF}};
    for (const auto& k : cases) {
        // With BI_BITFIELDS the three masks follow the header in the place of a colour table. They
        // start as zero, so the values checked below were written by the call.
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header = Info(2, 1, k.depth).bmiHeader;
        info.header.biCompression = BI_BITFIELDS;
        // At 16 bits both pixels share bits[0], the first in its low word. At 32 bits each has its
        // own element.
        DWORD bits[2] = {};
        ASSERT_EQ(GetDIBits(c.dc(), bitmap, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS),
                  1);
        EXPECT_EQ(info.masks[0], k.red) << k.depth;
        EXPECT_EQ(info.masks[1], k.green) << k.depth;
        EXPECT_EQ(info.masks[2], k.blue) << k.depth;
        DWORD first = k.depth == 16 ? bits[0] & 0xFFFF : bits[0];
        DWORD second = k.depth == 16 ? bits[0] >> 16 : bits[1];
        // Full red sets each bit of the red mask and no other, so the pixel's value equals the
        // mask. The same holds for blue.
        EXPECT_EQ(first, k.red) << k.depth;
        EXPECT_EQ(second, k.blue) << k.depth;
    }
}

TEST(BitBlt, CommonAndTernaryOperationsMatchTheirBooleanFunctions) {
    const DWORD rops[] = {SRCCOPY,    SRCPAINT,    SRCAND,     SRCINVERT,  SRCERASE,
                          NOTSRCCOPY, NOTSRCERASE, MERGECOPY,  MERGEPAINT, PATCOPY,
                          PATPAINT,   PATINVERT,   DSTINVERT,  BLACKNESS,  WHITENESS,
                          ROP_NOP,    0x00B8074A,  0x00E20746, 0x006A01E9};
    // The red bytes 0x0F, 0x33 and 0xA5 hold, over their eight bits, all eight combinations of
    // source, destination and pattern. One pixel thus tests the whole truth table of an operation.
    // SRCAND, for example, gives 0x0F & 0x33 = 0x03.
    const COLORREF src = RGB(0x0F, 0xF0, 0x55), dst = RGB(0x33, 0x66, 0xCC),
                   pat = RGB(0xA5, 0x3C, 0x99);
    Canvas source(4, 4);
    source.Fill(src);
    for (DWORD rop : rops) {
        Canvas c(4, 4);
        c.Fill(dst);
        HBRUSH brush = CreateSolidBrush(pat);
        HGDIOBJ old = SelectObject(c.dc(), brush);
        ASSERT_TRUE(BitBlt(c.dc(), 0, 0, 4, 4, source.dc(), 0, 0, rop)) << std::hex << rop;
        // Inverting operations also set the unused top byte, which Canvas::At never returns, so it
        // is masked off. The operations are bitwise, so the channel order does not matter.
        DWORD expected =
            orvella::dib::ApplyRop3(orvella::dib::RopIndex(rop), dst, src, pat) & 0xFFFFFF;
        EXPECT_EQ(c.At(2, 2), expected) << std::hex << rop;
        SelectObject(c.dc(), old);
        DeleteObject(brush);
    }
}

TEST(BitBlt, MonochromeSourcesTakeTheDestinationsColours) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    // White becomes bit 1. In the copy a 0 bit takes the destination's text colour and a 1 bit its
    // background colour, so pixel 0 turns red and pixel 1 blue.
    SetPixel(dc, 1, 0, RGB(255, 255, 255));
    Canvas c(2, 1);
    SetTextColor(c.dc(), kRed);
    SetBkColor(c.dc(), RGB(0, 0, 255));
    BitBlt(c.dc(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(StretchDIBits, SourceRowsCountFromTheBottomAndStretchExactly) {
    // A 2 x 2 bottom-up picture: bottom row red, top row blue.
    BITMAPINFO info = Info(2, 2, 32);
    // These are DIB values, 0x00RRGGBB, the reverse of COLORREF's order. The first two form the
    // bottom row.
    const DWORD bits[4] = {0x00FF0000, 0x00FF0000, 0x000000FF, 0x000000FF};
    Canvas c(4, 4);
    SetStretchBltMode(c.dc(), COLORONCOLOR);
    // The result counts source scan lines, not the four rows drawn.
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.At(3, 3), kRed);
    // Each source pixel becomes a 2 x 2 block, so the red row covers the lower 4 x 2 pixels.
    EXPECT_EQ(c.Count(kRed), 8);
    // One source row, the bottom one, over the whole target.
    c.Fill(RGB(255, 255, 255));
    StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.Count(kRed), 16);
    // A malformed header is refused.
    BITMAPINFO bad = Info(2, 2, 7);
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &bad, DIB_RGB_COLORS, SRCCOPY),
              0);
}

TEST(Brushes, DibPatternBrushTilesFromTheBrushOrigin) {
    // A packed DIB has its bits right behind the header. At 32 bits uncompressed there is no
    // colour table between them.
    struct {
        BITMAPINFOHEADER header;
        DWORD bits[4];
    } packed{};
    packed.header = Info(2, 2, 32).bmiHeader;
    packed.bits[0] = 0x00FF0000; // bottom-left red
    packed.bits[1] = packed.bits[2] = packed.bits[3] = 0x00FFFFFF;
    HBRUSH brush = CreateDIBPatternBrushPt(&packed, DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr);
    Canvas c(4, 4);
    RECT all{0, 0, 4, 4};
    FillRect(c.dc(), &all, brush);
    // The 4 x 4 area holds four tiles with one red pixel each. A tile's bottom-left is (0, 1), and
    // the tile one step right and down repeats it at (2, 3).
    EXPECT_EQ(c.Count(kRed), 4);
    EXPECT_EQ(c.At(0, 1), kRed);
    EXPECT_EQ(c.At(2, 3), kRed);
    DeleteObject(brush);
}

} // namespace

namespace {

TEST(StretchBlt, NegativeSizesMirrorAndMissingSourcePixelsDrawNothing) {
    Canvas source(4, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
    Canvas c(4, 2);
    SetStretchBltMode(c.dc(), COLORONCOLOR);
    // A width of -4 from x = 3 covers columns 3 down to 0, so source column 0 lands on column 3.
    ASSERT_TRUE(StretchBlt(c.dc(), 3, 0, -4, 1, source.dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(c.At(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
    // A source rectangle half outside its bitmap copies only the half inside.
    ASSERT_TRUE(StretchBlt(c.dc(), 0, 1, 4, 1, source.dc(), -2, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(c.At(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.At(3, 1), RGB(255, 255, 255));
}

} // namespace

namespace {

TEST(StretchDIBits, PaletteIndicesNameTheDefaultPalette) {
    struct {
        BITMAPINFOHEADER header;
        // With DIB_PAL_COLORS the table holds 16-bit indices into the DC's palette instead of
        // RGBQUADs.
        WORD indices[256];
    } info{};
    info.header = Info(4, 1, 8).bmiHeader;
    // The default palette has 20 static colours. Index 0 is black and 19 white, and the table maps
    // each index to itself.
    info.header.biClrUsed = 20;
    for (WORD i = 0; i < 20; ++i)
        info.indices[i] = i;
    const BYTE bits[4] = {0, 19, 1, 0};
    Canvas c(4, 1);
    ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 1, 0, 0, 4, 1, bits,
                            reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(c.At(1, 0), RGB(255, 255, 255));
    EXPECT_GT(GetRValue(c.At(2, 0)), 100); // dark red, the second static colour
    EXPECT_EQ(GetGValue(c.At(2, 0)), 0);
}

} // namespace

namespace {

TEST(MaskBlt, TheMaskChoosesBetweenTheTwoOperations) {
    Canvas source(4, 2);
    source.Fill(RGB(255, 0, 0));
    HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDc, mask);
    PatBlt(maskDc, 0, 0, 2, 2, WHITENESS); // left half 1: the fore operation
    // The mask leaves its DC before MaskBlt uses it; a bitmap still selected could not be deleted
    // afterwards either.
    SelectObject(maskDc, old);
    DeleteDC(maskDc);
    Canvas c(4, 2);
    ASSERT_TRUE(
        MaskBlt(c.dc(), 0, 0, 4, 2, source.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, ROP_NOP)));
    EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.At(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.At(3, 1), RGB(255, 255, 255));
    DeleteObject(mask);
}

} // namespace

namespace {

// A 32-bit top-down source: red on the left, blue on the right, and in its
// bottom half the same colours at half alpha, premultiplied.
struct AlphaSource {
    // The initialiser creates the DC before the constructor's body runs, which passes it to
    // CreateDIBSection.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    AlphaSource() {
        BITMAPINFO info = Info(32, -32, 32);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<DWORD*>(bits);
        // The negative height makes row y start at y * 32. In the lower half alpha is 0x80 and the
        // colour is already scaled by it, 0xFF becoming 0x80, as AC_SRC_ALPHA requires.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                p[y * 32 + x] = y < 16   ? (x < 16 ? 0xFFFF0000u : 0xFF0000FFu)
                                : x < 16 ? 0x80800000u
                                         : 0x80000080u;
        old = SelectObject(dc, bitmap);
    }
    ~AlphaSource() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Each copy is drawn directly, played from a metafile, and played from a metafile nested in
// another. Both playbacks must equal the direct drawing exactly, while the sample pixel only
// proves that the copy drew the right thing.
TEST(Blits, KeyedMaskedAndBlendedCopiesAreRecordedAndPlayBackAlike) {
    AlphaSource source;
    // 24 bits: no alpha to take, so AC_SRC_ALPHA copies it as it is.
    HDC opaque = CreateCompatibleDC(nullptr);
    BITMAPINFO opaqueInfo = Info(32, 32, 24);
    void* opaqueBits = nullptr;
    HBITMAP opaqueBitmap =
        CreateDIBSection(opaque, &opaqueInfo, DIB_RGB_COLORS, &opaqueBits, nullptr, 0);
    HGDIOBJ oldOpaque = SelectObject(opaque, opaqueBitmap);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 32, 32};
    FillRect(opaque, &all, red);
    DeleteObject(red);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // The mask's left 8 columns are 1, so MaskBlt copies to x = 40 to 47 and blackens the rest.
    // The sample at 45 lies in the copied strip.
    PatBlt(maskDc, 0, 0, 8, 32, WHITENESS);
    SelectObject(maskDc, oldMask);
    DeleteDC(maskDc);
    const struct {
        const char* name;
        std::function<BOOL(HDC)> blit;
        COLORREF inside; // at (45, 45), within the top-left quarter of the copy
    } cases[] = {
        {"MaskBlt",
         [&](HDC dc) {
             return MaskBlt(dc, 40, 40, 32, 32, source.dc, 0, 0, mask, 0, 0,
                            MAKEROP4(SRCCOPY, BLACKNESS));
         },
         kRed},
        {"TransparentBlt",
         [&](HDC dc) {
             // The copy is doubled in size, so (45, 45) comes from source pixel (2, 2), which is
             // red. Blue is the key and is left out.
             return TransparentBlt(dc, 40, 40, 64, 64, source.dc, 0, 0, 32, 32, RGB(0, 0, 255));
         },
         kRed},
        {"AlphaBlend constant",
         [&](HDC dc) {
             // Without AC_SRC_ALPHA only the constant counts. Red at 128 of 255 over white leaves
             // green and blue at 255 * 127 / 255 = 127.
             return AlphaBlend(dc, 40, 40, 32, 32, source.dc, 0, 0, 32, 32,
                               BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
         },
         RGB(255, 127, 127)},
        {"AlphaBlend per pixel",
         [&](HDC dc) {
             // A constant of 255 adds no fading. Source pixel (5, 5) has full alpha, so it covers
             // the white completely.
             return AlphaBlend(dc, 40, 40, 32, 32, source.dc, 0, 0, 32, 32,
                               BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
         },
         kRed},
        {"AlphaBlend per pixel from a 24-bit source",
         [&](HDC dc) {
             return AlphaBlend(dc, 40, 40, 32, 32, opaque, 0, 0, 32, 32,
                               BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
         },
         kRed},
    };
    for (const auto& c : cases) {
        auto out = orvella::test::DrawAndPlay(216, [&](HDC dc) {
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            PatBlt(dc, 0, 0, 216, 216, PATCOPY);
            EXPECT_TRUE(c.blit(dc)) << c.name;
        });
        ASSERT_FALSE(out.played.isNull()) << c.name;
        EXPECT_TRUE(out.played == out.drawn) << c.name;
        // Played into a second metafile first, as sheets are composed.
        auto composed = orvella::test::DrawAndPlay(216, [&](HDC dc) {
            // The frame is in hundredths of a millimetre: 216 pixels give 5715 across and 5720
            // down.
            RECT frame{0, 0, 216 * 50800 / 1920, 216 * 28600 / 1080};
            HDC page = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
            SelectObject(page, GetStockObject(WHITE_BRUSH));
            PatBlt(page, 0, 0, 216, 216, PATCOPY);
            c.blit(page);
            HENHMETAFILE emf = CloseEnhMetaFile(page);
            RECT all{0, 0, 216, 216};
            EXPECT_TRUE(PlayEnhMetaFile(dc, emf, &all)) << c.name;
            DeleteEnhMetaFile(emf);
        });
        EXPECT_TRUE(composed.played == out.drawn) << c.name;
        QRgb inside = out.drawn.pixel(45, 45);
        // A tolerance of 2 leaves room for rounding in the blend.
        EXPECT_NEAR(qRed(inside), GetRValue(c.inside), 2) << c.name;
        EXPECT_NEAR(qGreen(inside), GetGValue(c.inside), 2) << c.name;
        EXPECT_NEAR(qBlue(inside), GetBValue(c.inside), 2) << c.name;
    }
    SelectObject(opaque, oldOpaque);
    DeleteObject(opaqueBitmap);
    DeleteDC(opaque);
    DeleteObject(mask);
}

} // namespace
