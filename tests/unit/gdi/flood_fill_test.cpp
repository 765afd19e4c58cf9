// Flood fills: out to a border colour or over one colour, within the clip,
// on contexts with pixels, and through a metafile.
#include "tests/unit/gdi/canvas.h"

#include <gtest/gtest.h>

namespace {

using orvella::test::Canvas;

// Fills start from a chosen pixel with the red brush selected, and the tests count how many pixels
// turned red. DrawScene supplies an outline to stay inside of and two squares to tell touching
// sides from touching corners. RedBrush must be in place before the fill, since the fill paints
// with the context's current brush, and must be gone before the context is deleted. Exact counts
// depend on antialiasing being off, which a Canvas has by default and the other pixel contexts
// here set themselves.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A black outline from (2, 2) to (11, 11), and two blue squares that touch
// only at a corner: (14, 2)-(16, 4) and (17, 5)-(19, 7).
void DrawScene(HDC dc) {
    // A hollow brush keeps the inside of the outline at its old colour; the caller's brush is put
    // back at the end.
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 2, 2, 12, 12);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT a{14, 2, 17, 5}, b{17, 5, 20, 8};
    FillRect(dc, &a, blue);
    FillRect(dc, &b, blue);
    DeleteObject(blue);
    SelectObject(dc, brush);
}

// Members are initialised in the order they are declared, so brush has to stay above old: the
// constructor selects brush while initialising old. The destructor deselects the brush before
// deleting it.
struct RedBrush {
    HDC dc;
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old;
    explicit RedBrush(HDC d) : dc(d), old(SelectObject(d, brush)) {}
    ~RedBrush() {
        SelectObject(dc, old);
        DeleteObject(brush);
    }
};

TEST(FloodFill, BorderFillsInsideTheOutlineOnly) {
    Canvas c(24, 16);
    DrawScene(c.dc());
    RedBrush red(c.dc());
    ASSERT_TRUE(FloodFill(c.dc(), 5, 5, kBlack));
    EXPECT_EQ(c.Count(kRed, 3, 3, 11, 11), 8 * 8);
    EXPECT_EQ(c.Count(kRed), 8 * 8);
    // The outline is 10 pixels a side, and 4 * 9 counts each corner once.
    EXPECT_EQ(c.Count(kBlack), 4 * 9);
    // Outside the outline the fill runs to every pixel that is not black,
    // the blue squares included.
    Canvas outside(24, 16);
    DrawScene(outside.dc());
    RedBrush red2(outside.dc());
    ASSERT_TRUE(ExtFloodFill(outside.dc(), 0, 0, kBlack, FLOODFILLBORDER));
    // The white that remains is the 8 x 8 inside, cut off by the black outline.
    EXPECT_EQ(outside.Count(kWhite), 8 * 8);
    EXPECT_EQ(outside.Count(kBlue), 0);
}

// Rows kept from the bottom, and depths read in place or through a copy.
TEST(FloodFill, EverySurfaceLayoutFillsTheSamePixels) {
    // A negative height means rows from the top, a positive one rows from the bottom. The scene's
    // colours have channels of 0 or 255, the ends of the range, so they can survive the five bits
    // a channel of the 16-bit layout.
    const struct {
        LONG height;
        WORD bits;
    } layouts[] = {{-16, 32}, {16, 32}, {16, 24}, {-16, 16}};
    for (const auto& l : layouts) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 24, l.height, 1, l.bits, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, section);
        orvella::gdi::SetAntialiasing(dc, false); // an exactly black outline
        // New section pixels are zero, which is black, the border colour; without whitening them
        // the fill could not start.
        PatBlt(dc, 0, 0, 24, 16, WHITENESS);
        DrawScene(dc);
        {
            // The inner block takes the brush out of the context before the context is deleted
            // below.
            RedBrush red(dc);
            EXPECT_TRUE(FloodFill(dc, 5, 4, kBlack)) << l.height << " " << l.bits;
        }
        int red = 0;
        // GetPixel hides row order and depth, so one count serves all the layouts.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                red += GetPixel(dc, x, y) == kRed;
        EXPECT_EQ(red, 8 * 8) << l.height << " " << l.bits;
        EXPECT_EQ(GetPixel(dc, 3, 3), kRed) << l.height << " " << l.bits;
        EXPECT_EQ(GetPixel(dc, 10, 10), kRed) << l.height << " " << l.bits;
        SelectObject(dc, old);
        DeleteObject(section);
        DeleteDC(dc);
    }
}

TEST(FloodFill, SurfaceFillsOnlyTheTouchingPixelsOfItsColour) {
    Canvas c(24, 16);
    DrawScene(c.dc());
    RedBrush red(c.dc());
    // (15, 3) is the centre of the first square, whose nine pixels turn red. Its corner (16, 4)
    // meets (17, 5) diagonally, and the fill spreads through sides alone.
    ASSERT_TRUE(ExtFloodFill(c.dc(), 15, 3, kBlue, FLOODFILLSURFACE));
    // The square meeting the first only at a corner is not reached.
    EXPECT_EQ(c.Count(kRed, 14, 2, 17, 5), 9);
    EXPECT_EQ(c.Count(kBlue, 17, 5, 20, 8), 9);
    EXPECT_EQ(c.Count(kRed), 9);
}

TEST(FloodFill, TheClipBoundsTheFillAndAStartOutsideItFails) {
    Canvas c(20, 10);
    RedBrush red(c.dc());
    IntersectClipRect(c.dc(), 0, 0, 8, 10);
    EXPECT_FALSE(FloodFill(c.dc(), 12, 5, kBlack));
    EXPECT_EQ(c.Count(kRed), 0);
    // Nothing on this canvas is black, so the clip is what stops the fill, at 8 * 10 pixels.
    ASSERT_TRUE(FloodFill(c.dc(), 2, 5, kBlack));
    EXPECT_EQ(c.Count(kRed, 0, 0, 8, 10), 80);
    EXPECT_EQ(c.Count(kRed), 80);
}

TEST(FloodFill, StartsThatStopTheFillAndContextsWithoutPixelsFail) {
    Canvas c(24, 16);
    DrawScene(c.dc());
    RedBrush red(c.dc());
    EXPECT_FALSE(FloodFill(c.dc(), 2, 5, kBlack)); // on the border
    // The start pixel is white, not the blue that the fill is to run over.
    EXPECT_FALSE(ExtFloodFill(c.dc(), 5, 5, kBlue, FLOODFILLSURFACE));
    EXPECT_FALSE(FloodFill(c.dc(), 30, 5, kBlack)); // off the surface
    // 2 is neither FLOODFILLBORDER (0) nor FLOODFILLSURFACE (1).
    EXPECT_FALSE(ExtFloodFill(c.dc(), 5, 5, kBlack, 2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(c.Count(kRed), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(FloodFill(screen, 5, 5, kBlack));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    ReleaseDC(nullptr, screen);
}

TEST(FloodFill, AContextOnAnImageFillsItsPixels) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC dc = orvella::gdi::CreateDCForPaintDevice(&image, 12, 12, 96, 96);
    orvella::gdi::SetAntialiasing(dc, false);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 6, 6);
    {
        RedBrush red(dc);
        ASSERT_TRUE(FloodFill(dc, 2, 2, kBlack));
    }
    // Deleting the context ends the drawing, so the image is read after it.
    DeleteDC(dc);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 0, 0));
    // The outline runs from 0 to 5, so this is its corner, between the filled inside and the
    // untouched outside.
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 255, 255));
}

TEST(FloodFill, RecordedFillsPlayBackOnPixels) {
    // At 216 pixels the frame maps one to one, so the scene's own coordinates hold in the played
    // image.
    auto result = orvella::test::DrawAndPlay(216, [](HDC dc) {
        DrawScene(dc);
        RedBrush red(dc);
        EXPECT_TRUE(FloodFill(dc, 5, 5, kBlack));
        EXPECT_TRUE(ExtFloodFill(dc, 15, 3, kBlue, FLOODFILLSURFACE));
    });
    ASSERT_FALSE(result.played.isNull());
    int red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            red += (result.played.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    // The outline's inside and the first blue square.
    EXPECT_EQ(red, 8 * 8 + 9);
    EXPECT_EQ(result.played, result.drawn);
}

} // namespace
