// Aliased drawing where GDI's result is exact: shapes, lines, raster modes,
// hatch phase, clipping and pixels.
#include "tests/unit/gdi/canvas.h"

#include "platform/dib/rop.h"

#include <gtest/gtest.h>

namespace {

using orvella::test::Canvas;

// Small canvases are drawn on through GDI calls, and the pixels that come back through At and
// Count are compared with exact colours and counts. That works because a Canvas is made without
// antialiasing unless asked, and because the tests take it as white at the start. Selected lends a
// context a brush for the length of a scope. The last test draws on a QImage through its own
// context instead, and so reads Qt's pixel order.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Owns the object passed in: the destructor puts the previous object back first, because GDI does
// not delete an object properly while it is selected. Declare it after its Canvas, so that it is
// destroyed while the context still exists.
struct Selected {
    Selected(HDC dc, HGDIOBJ object) : dc(dc), object(object), old(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc, old);
        DeleteObject(object);
    }
    HDC dc;
    HGDIOBJ object;
    HGDIOBJ old;
};

TEST(Shapes, RectangleLeavesOutItsRightAndBottomEdges) {
    Canvas c(12, 12);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    Rectangle(c.dc(), 2, 2, 8, 8);
    EXPECT_EQ(c.At(2, 2), kBlack);
    EXPECT_EQ(c.At(7, 7), kBlack);
    EXPECT_EQ(c.At(8, 8), kWhite);
    EXPECT_EQ(c.Count(kRed), 16); // 3..6 squared
    // The outline covers 2 to 7 both ways: 6 * 6 less the 4 * 4 inside is 20.
    EXPECT_EQ(c.Count(kBlack), 20);
    // Without a pen the fill is one pixel smaller still.
    c.Fill(kWhite);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 2, 2, 8, 8);
    // The fill now covers 2 to 6 both ways, 5 * 5 = 25; the same count over the whole canvas shows
    // that nothing was painted outside.
    EXPECT_EQ(c.Count(kRed, 2, 2, 7, 7), 25);
    EXPECT_EQ(c.Count(kRed), 25);
}

TEST(Shapes, LineLeavesOutItsLastPixelAndMovesThePosition) {
    Canvas c(12, 4);
    MoveToEx(c.dc(), 1, 1, nullptr);
    LineTo(c.dc(), 9, 1);
    // The line covers x from 1 to 8.
    EXPECT_EQ(c.Count(kBlack, 0, 1, 12, 2), 8);
    EXPECT_EQ(c.At(1, 1), kBlack);
    EXPECT_EQ(c.At(9, 1), kWhite);
    POINT p{};
    GetCurrentPositionEx(c.dc(), &p);
    // The position is the end point itself, although its pixel is unpainted, so a following LineTo
    // starts there without drawing a pixel twice.
    EXPECT_EQ(p.x, 9);
}

TEST(Shapes, PolygonFillFollowsTheFillMode) {
    // Two overlapping squares as one polygon: the overlap is empty in
    // alternate mode and filled in winding mode.
    const POINT points[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0},
                            {3, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 3}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(10, 10);
        Selected brush(c.dc(), CreateSolidBrush(kRed));
        // With a pen, the seam that joins the squares from (0, 0) to (3, 3) would be drawn through
        // (1, 1), which is read below.
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc(), mode);
        Polygon(c.dc(), points, 10);
        // Both squares run the same way round, so the overlap has winding number 2: not zero,
        // hence filled in winding mode, but even, hence empty in alternate mode.
        EXPECT_EQ(c.At(4, 4), mode == WINDING ? kRed : kWhite) << mode;
        EXPECT_EQ(c.At(1, 1), kRed) << mode;
        EXPECT_EQ(c.At(8, 8), kRed) << mode;
    }
}

TEST(RasterModes, EveryLineModeCombinesPenAndDestinationExactly) {
    // The high red digits, 5 and 3, are 0101 and 0011 in binary, so they hold all four pairs of
    // destination and pen bits and tell the sixteen modes apart. R2_XORPEN, for one, gives red
    // 0x5A ^ 0x33 = 0x69.
    const COLORREF destination = RGB(0x5A, 0xC3, 0x0F);
    const COLORREF pen = RGB(0x33, 0x96, 0xF0);
    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
        Canvas c(4, 4);
        c.Fill(destination);
        Selected brush(c.dc(), CreateSolidBrush(pen));
        // Without an outline the brush colour goes through the mode as the pen operand, and the 5
        // x 5 rectangle fills exactly the 4 x 4 canvas.
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetROP2(c.dc(), rop2);
        Rectangle(c.dc(), 0, 0, 5, 5);
        // The mask clears the top byte, which inverting modes can set but which is zero in a
        // COLORREF colour.
        DWORD expected = orvella::dib::ApplyRop2(rop2, destination, pen) & 0x00FFFFFF;
        EXPECT_EQ(c.At(1, 1), expected) << "rop2 " << rop2;
    }
}

TEST(Brushes, HatchKeepsAnEightPixelPhaseFromTheBrushOrigin) {
    for (int origin : {0, 2, 5}) {
        Canvas c(16, 16);
        Selected brush(c.dc(), CreateHatchBrush(HS_HORIZONTAL, kBlack));
        SetBkMode(c.dc(), TRANSPARENT);
        SetBrushOrgEx(c.dc(), 0, origin, nullptr);
        RECT all{0, 0, 16, 16};
        FillRect(c.dc(), &all, static_cast<HBRUSH>(brush.object));
        // The line sits in row 3 of the pattern, so origin 5 puts it in rows 0 and 8: (0 - 5 + 16)
        // % 8 = 3. Adding 16 keeps the left side of % from going negative.
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(c.At(7, y), (y - origin + 16) % 8 == 3 ? kBlack : kWhite)
                << origin << " " << y;
    }
    // An opaque background fills the gaps with the background colour.
    Canvas c(8, 8);
    Selected brush(c.dc(), CreateHatchBrush(HS_VERTICAL, kBlack));
    SetBkColor(c.dc(), kRed);
    RECT all{0, 0, 8, 8};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(brush.object));
    EXPECT_EQ(c.Count(kBlack), 8);
    EXPECT_EQ(c.Count(kRed), 56);
}

TEST(Clipping, IntersectAndExcludeWorkInLogicalUnits) {
    Canvas c(10, 10);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // The mode has to come first: viewport extents are ignored in MM_TEXT.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(c.dc(), 2, 2, nullptr); // two pixels a unit
    IntersectClipRect(c.dc(), 1, 1, 4, 4);
    ExcludeClipRect(c.dc(), 2, 2, 3, 3);
    RECT all{0, 0, 5, 5};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(brush.object));
    // Units 1 to 4 are pixels 2 to 7, 36 in all, and the excluded unit takes out pixels 4 and 5
    // both ways.
    EXPECT_EQ(c.Count(kRed), 36 - 4);
    EXPECT_EQ(c.At(4, 4), kWhite);
    EXPECT_EQ(c.At(2, 2), kRed);
    RECT box{};
    // The box comes back in logical units, and the hole makes the region complex.
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 4);
    // Removing the clip draws everywhere again.
    SelectClipRgn(c.dc(), nullptr);
    FillRect(c.dc(), &all, static_cast<HBRUSH>(brush.object));
    EXPECT_EQ(c.Count(kRed), 100);
}

TEST(Pixels, SetAndGetHonourTheSurfaceAndTheClip) {
    Canvas c(4, 4);
    EXPECT_EQ(SetPixel(c.dc(), 1, 2, kRed), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 1, 2), kRed);
    EXPECT_EQ(c.At(1, 2), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), -1, 0, kRed), CLR_INVALID);
    IntersectClipRect(c.dc(), 0, 0, 1, 1);
    EXPECT_EQ(SetPixel(c.dc(), 3, 3, kRed), CLR_INVALID);
    EXPECT_EQ(c.At(3, 3), kWhite);
}

TEST(Paths, FillStrokeAndClipToAPath) {
    Canvas c(10, 10);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    BeginPath(c.dc());
    MoveToEx(c.dc(), 2, 2, nullptr);
    LineTo(c.dc(), 8, 2);
    LineTo(c.dc(), 8, 8);
    LineTo(c.dc(), 2, 8);
    // Adds the missing left edge from (2, 8) back to (2, 2).
    CloseFigure(c.dc());
    EndPath(c.dc());
    EXPECT_TRUE(FillPath(c.dc()));
    EXPECT_EQ(c.Count(kRed), 36);
    EXPECT_FALSE(FillPath(c.dc())); // the path is used up
    c.Fill(kWhite);
    BeginPath(c.dc());
    // Inside the path bracket this adds an outline to the path and paints nothing.
    Rectangle(c.dc(), 0, 0, 5, 5);
    EndPath(c.dc());
    SelectClipPath(c.dc(), RGN_COPY);
    RECT all{0, 0, 10, 10};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(brush.object));
    EXPECT_EQ(c.At(1, 1), kRed);
    EXPECT_EQ(c.At(7, 7), kWhite);
}

} // namespace

namespace {

TEST(PaintDevice, AContextOnAnOutsideDeviceDrawsOnIt) {
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    HDC dc = orvella::gdi::CreateDCForPaintDevice(&page, 40, 30, 96, 96);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 40);
    orvella::gdi::SetAntialiasing(dc, false);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{5, 5, 15, 10};
    FillRect(dc, &r, red);
    DeleteDC(dc); // ends the drawing
    DeleteObject(red);
    // QRgb keeps red in the high byte, the reverse of a COLORREF, so kRed cannot be compared here.
    EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixel(14, 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixel(15, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(orvella::gdi::CreateDCForPaintDevice(nullptr, 1, 1, 96, 96), nullptr);
}

} // namespace
