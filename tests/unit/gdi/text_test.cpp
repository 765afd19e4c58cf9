// Text placement, measuring, alignment, options and glyph indices.
#include "tests/unit/gdi/canvas.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using orvella::test::Canvas;

// Bounding box of the drawn pixels, with all four edges inclusive. The edges start inside out so
// that the first pixel sets every one of them; while count is 0 they mean nothing, so tests that
// need ink check the count.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Any pixel that is not exactly white counts, including antialiased edges and coloured
// backgrounds. The width and height limit the scan, so a caller can look at just the top left part
// of a canvas.
Ink InkOf(const Canvas& c, int width, int height) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (c.At(x, y) != RGB(255, 255, 255)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

class TextTest : public ::testing::Test {
  protected:
    // Creates a font, leaves it selected and keeps the handle in fonts for TearDown, so callers
    // need not delete it. A negative height asks for the em size, a positive one would ask for the
    // whole cell. The face must fit lfFaceName: 31 characters and the terminator.
    HFONT Select(HDC dc, LONG height, const char* face = "Arial") {
        LOGFONTA lf{};
        lf.lfHeight = height;
        std::strcpy(lf.lfFaceName, face);
        HFONT font = CreateFontIndirectA(&lf);
        fonts.push_back(font);
        SelectObject(dc, font);
        // In opaque mode each string would also paint its box in the background colour, which
        // InkOf would count as ink in the tests that choose blue.
        SetBkMode(dc, TRANSPARENT);
        return font;
    }
    // Runs once the test body has returned, when the canvases declared there are already out of
    // scope, so the fonts outlast the contexts they were selected into.
    void TearDown() override {
        for (HFONT f : fonts)
            DeleteObject(f);
    }
    std::vector<HFONT> fonts;
};

TEST_F(TextTest, AlignmentPlacesTheTextAroundTheReferencePoint) {
    const struct {
        UINT align;
        bool leftOfX;
        bool aboveY;
    } cases[] = {{TA_LEFT | TA_TOP, false, false},
                 {TA_RIGHT | TA_TOP, true, false},
                 {TA_LEFT | TA_BASELINE, false, true},
                 {TA_LEFT | TA_BOTTOM, false, true}};
    for (const auto& c : cases) {
        // A new canvas for each case keeps the ink of one alignment out of the box of the next.
        Canvas canvas(300, 120);
        Select(canvas.dc(), -30);
        SetTextAlign(canvas.dc(), c.align);
        TextOutA(canvas.dc(), 150, 60, "Hello", 5);
        Ink ink = InkOf(canvas, 300, 120);
        ASSERT_GT(ink.count, 0) << c.align;
        EXPECT_EQ(ink.right < 150, c.leftOfX) << c.align;
        // The two x checks together want the ink wholly on one side of the reference point; 149
        // instead of 150 gives one pixel of slack for a soft edge.
        EXPECT_EQ(ink.left >= 149, !c.leftOfX) << c.align;
        // No letter of "Hello" goes below the baseline, so TA_BASELINE leaves the ink above y = 60
        // just as TA_BOTTOM does, again with one pixel to spare.
        EXPECT_EQ(ink.bottom <= 61, c.aboveY) << c.align;
    }
    Canvas centred(300, 120);
    Select(centred.dc(), -30);
    SetTextAlign(centred.dc(), TA_CENTER | TA_TOP);
    TextOutA(centred.dc(), 150, 10, "Hello", 5);
    Ink ink = InkOf(centred, 300, 120);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 3);
}

TEST_F(TextTest, ExtentsAreLogicalAndFollowTheMapping) {
    Canvas canvas(400, 100);
    Select(canvas.dc(), -20);
    SIZE plain{}, doubled{};
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Orvella", 7, &plain));
    EXPECT_GT(plain.cx, 50);
    EXPECT_NEAR(plain.cy, 23, 2); // Arial's cell for a 20-pixel em
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    // The window extent is still 1 by 1 from MM_TEXT, so each logical unit now covers two pixels.
    // The font height is logical too, which is why the extent in logical units must stay about the
    // same.
    SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
    GetTextExtentPoint32A(canvas.dc(), "Orvella", 7, &doubled);
    EXPECT_NEAR(doubled.cx, plain.cx, 2);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_NEAR(tm.tmHeight, plain.cy, 2);
    // Drawn through the mapping the ink is twice as wide.
    TextOutA(canvas.dc(), 0, 0, "Orvella", 7);
    Ink ink = InkOf(canvas, 400, 100);
    // Ink is narrower than the advance width by the blank margins at both ends, hence the wide
    // tolerance of a quarter.
    EXPECT_NEAR(ink.right - ink.left, 2 * plain.cx, plain.cx / 4);
}

TEST_F(TextTest, UpdateCpMovesThePositionByTheAdvance) {
    Canvas canvas(300, 60);
    Select(canvas.dc(), -20);
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc(), "abc", 3, &extent);
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    MoveToEx(canvas.dc(), 10, 10, nullptr);
    TextOutA(canvas.dc(), 999, 999, "abc", 3); // the position is used, not the point
    POINT p{};
    GetCurrentPositionEx(canvas.dc(), &p);
    EXPECT_NEAR(p.x, 10 + extent.cx, 1);
    EXPECT_EQ(p.y, 10);
    // The point 999, 999 lies off the 300 by 60 canvas, so any ink at all shows that the text
    // began at the current position.
    EXPECT_GT(InkOf(canvas, 300, 60).count, 0);
}

TEST_F(TextTest, OpaqueAndClippedRectanglesAndSpacing) {
    Canvas canvas(200, 60);
    Select(canvas.dc(), -30);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    RECT r{20, 10, 60, 40};
    ExtTextOutA(canvas.dc(), 20, 10, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    EXPECT_EQ(canvas.At(21, 11), RGB(0, 0, 255));
    // The blue rectangle counts as ink as well, so this box covers both background and letters.
    // The right edge of a RECT is exclusive: 60 means that column 59 is the last one painted. Six
    // letters this size are much wider than the 40 columns, so unclipped text would show.
    Ink ink = InkOf(canvas, 200, 60);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 59);
    // Advances place each character: a wide gap leaves a wide gap.
    Canvas spaced(300, 60);
    Select(spaced.dc(), -20);
    const INT dx[] = {100, 10};
    ExtTextOutA(spaced.dc(), 0, 0, 0, nullptr, "II", 2, dx);
    Ink second = InkOf(spaced, 300, 60);
    EXPECT_GE(second.right, 100);
    // The first advance of 100 puts the second letter at x = 100, so columns 20 to 94 stay blank:
    // 75 columns of 60 rows. The last advance only says where a further character would go.
    EXPECT_EQ(spaced.Count(RGB(255, 255, 255), 20, 0, 95, 60), 75 * 60);
}

TEST_F(TextTest, GlyphIndicesOfACoreFaceDrawTheSameCharacters) {
    // Glyph 43 is 'H' and 72 'e' in the standard Macintosh order, which the
    // core faces and their substitutes share.
    Canvas byText(200, 60), byIndex(200, 60);
    Select(byText.dc(), -30, "Arial");
    Select(byIndex.dc(), -30, "Arial");
    const WCHAR text[] = u"He";
    const WCHAR glyphs[] = {43, 72};
    ExtTextOutW(byText.dc(), 5, 5, 0, nullptr, text, 2, nullptr);
    ExtTextOutW(byIndex.dc(), 5, 5, ETO_GLYPH_INDEX, nullptr, glyphs, 2, nullptr);
    // Two blank pictures would also be equal, so the ink is checked before the comparison.
    EXPECT_GT(InkOf(byText, 200, 60).count, 50);
    EXPECT_LT(orvella::test::MeanDifference(byText.Image(), byIndex.Image(), 200), 0.5);
}

TEST_F(TextTest, LargeTextFromTheGlyphCacheMatchesItsOutline) {
    // At 200 pixels glyphs come from cached images; their outlines filled as
    // a path must cover the same pixels.
    Canvas cached(500, 260, true), outlined(500, 260, true);
    Select(cached.dc(), -200);
    Select(outlined.dc(), -200);
    TextOutA(cached.dc(), 10, 10, "Ag", 2);
    // TextOutA draws in the text colour, black by default, but FillPath uses the selected brush,
    // so that has to be black for the pictures to agree.
    SelectObject(outlined.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(outlined.dc(), GetStockObject(NULL_PEN));
    // Inside the path bracket the text adds its outlines to the path and paints nothing; the
    // pixels appear at FillPath.
    BeginPath(outlined.dc());
    TextOutA(outlined.dc(), 10, 10, "Ag", 2);
    EndPath(outlined.dc());
    FillPath(outlined.dc());
    EXPECT_GT(InkOf(cached, 500, 260).count, 5000);
    EXPECT_LT(orvella::test::MeanDifference(cached.Image(), outlined.Image(), 500), 2.0);
}

TEST_F(TextTest, DrawTextPlacesASingleLineInItsRectangle) {
    Canvas canvas(300, 100);
    Select(canvas.dc(), -20);
    RECT r{0, 0, 300, 100};
    // DT_CALCRECT writes the measured size into the rectangle it is given, so it gets a copy and r
    // stays whole for the drawing calls below.
    RECT calc = r;
    int height = DrawTextA(canvas.dc(), "&Page 7", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_NEAR(height, 23, 2);
    // Measuring must not draw: every pixel is still white.
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 300 * 100);
    // Placed low, the answer is the line's bottom edge counted from the top.
    EXPECT_EQ(DrawTextA(canvas.dc(), "&Page 7", -1, &r, DT_SINGLELINE | DT_CENTER | DT_BOTTOM),
              100);
    Ink ink = InkOf(canvas, 300, 100);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 3);
    EXPECT_GT(ink.top, 70);
    // The prefix mark is not drawn: it would add a whole character.
    EXPECT_NEAR(ink.right - ink.left, calc.right - calc.left, 7);
    Canvas other(300, 100);
    Select(other.dc(), -20);
    // The result is the offset from the rectangle's top to the bottom of the line. Centred, with a
    // height of 23, that is (100 - 23) / 2 + 23, about 61; at the top it is the height itself.
    EXPECT_NEAR(DrawTextA(other.dc(), "Page", -1, &r, DT_SINGLELINE | DT_VCENTER),
                (100 - height) / 2 + height, 1);
    EXPECT_EQ(DrawTextA(other.dc(), "Page", -1, &r, DT_SINGLELINE), height);
}

} // namespace

namespace {

// The picture of a 24-bit bottom-up DIB section, top row first.
QImage BottomUpPicture(const void* bits, int width, int height) {
    // DIB rows are padded to a multiple of four bytes, so a width of 5 takes 15 bytes of pixels
    // and a stride of 16. Blue is stored first, hence BGR888. This image only wraps the caller's
    // memory.
    QImage rows(static_cast<const uchar*>(bits), width, height,
                static_cast<qsizetype>((width * 3 + 3) / 4 * 4), QImage::Format_BGR888);
    // The flipped and converted image has pixels of its own, so it stays valid after the section
    // is deleted.
    return rows.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

TEST_F(TextTest, BottomUpSectionsShowTextUpright) {
    for (LONG height : {-20L, -100L}) { // drawn by QPainter, and from the glyph cache
        Canvas topDown(300, 140, true);
        Select(topDown.dc(), height);
        TextOutA(topDown.dc(), 5, 5, "Rg", 2);

        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // A positive height makes the section bottom-up: the first row in memory is the lowest one
        // of the picture.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 300, 140, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, section);
        RECT all{0, 0, 300, 140};
        // A new section starts as zero bytes, which is black, while the canvas it is compared with
        // starts white.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        Select(dc, height);
        TextOutA(dc, 5, 5, "Rg", 2);
        // The bits are read straight from memory next, so drawing that is still batched has to be
        // finished first.
        GdiFlush();
        EXPECT_LT(
            orvella::test::MeanDifference(topDown.Image(), BottomUpPicture(bits, 300, 140), 300),
            0.5)
            << height;
        SelectObject(dc, old);
        DeleteObject(section);
        DeleteDC(dc);
    }
}

TEST_F(TextTest, ARecordingKeepsTheCharacterExtra) {
    // Returns the first and last inked columns; a blank image gives its width and -1.
    auto inkSpan = [](const QImage& image) {
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left, right);
    };
    int widths[2] = {};
    for (int extra : {0, 10}) {
        auto out = orvella::test::DrawAndPlay(216, [&](HDC dc) {
            HFONT font = Select(dc, -16);
            SetTextCharacterExtra(dc, extra);
            TextOutA(dc, 10, 100, "spaced", 6);
            // The font is deselected and deleted inside the callback, then taken off the list, or
            // TearDown would delete the same handle a second time.
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
            fonts.pop_back();
        });
        ASSERT_FALSE(out.played.isNull());
        auto drawn = inkSpan(out.drawn), played = inkSpan(out.played);
        EXPECT_NEAR(played.first, drawn.first, 1) << extra;
        // Comparing both edges catches spacing lost on the way: without the extra, the right edge
        // of the second case would fall about 50 short.
        EXPECT_NEAR(played.second, drawn.second, 1) << extra;
        widths[extra ? 1 : 0] = drawn.second - drawn.first;
    }
    EXPECT_NEAR(widths[1] - widths[0], 50, 2); // five gaps of ten units
}

TEST_F(TextTest, PolyTextOutDrawsEachStringAsExtTextOutWould) {
    const INT dx[] = {30, 30, 30};
    const WCHAR wide[] = {'A', 'b', 'c'};
    // The entries cover given advances, an opaque rectangle that clips its text, and an empty
    // string with a null pointer that only fills its rectangle.
    const POLYTEXTW texts[] = {
        {5, 5, 3, wide, 0, {}, const_cast<int*>(dx)},
        {10, 40, 3, wide, ETO_OPAQUE | ETO_CLIPPED, {10, 40, 40, 60}, nullptr},
        {0, 70, 0, nullptr, ETO_OPAQUE, {0, 70, 50, 80}, nullptr},
    };
    Canvas poly(150, 90), single(150, 90);
    for (Canvas* c : {&poly, &single}) {
        Select(c->dc(), -20);
        SetBkColor(c->dc(), RGB(0, 0, 255));
    }
    ASSERT_TRUE(PolyTextOutW(poly.dc(), texts, 3));
    for (const POLYTEXTW& t : texts)
        ExtTextOutW(single.dc(), t.x, t.y, t.uiFlags, &t.rcl, t.lpstr, t.n, t.pdx);
    EXPECT_EQ(poly.Image(), single.Image());
    // The empty string still paints its rectangle, 50 by 10 pixels.
    EXPECT_EQ(poly.Count(RGB(0, 0, 255), 0, 70, 50, 80), 500);
    // The first 35 rows hold only the first string, as the second begins at y = 40.
    EXPECT_GT(InkOf(poly, 150, 35).count, 0);

    const POLYTEXTA narrow[] = {{5, 5, 3, "Abc", 0, {}, nullptr}};
    Canvas fromA(150, 90), fromW(150, 90);
    Select(fromA.dc(), -20);
    Select(fromW.dc(), -20);
    ASSERT_TRUE(PolyTextOutA(fromA.dc(), narrow, 1));
    ExtTextOutW(fromW.dc(), 5, 5, 0, nullptr, wide, 3, nullptr);
    EXPECT_EQ(fromA.Image(), fromW.Image());

    // A null array is accepted when the count is zero and refused as soon as it promises an entry.
    EXPECT_TRUE(PolyTextOutA(fromA.dc(), nullptr, 0));
    EXPECT_FALSE(PolyTextOutA(fromA.dc(), nullptr, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A string that fails stops the rest.
    const POLYTEXTA broken[] = {{5, 5, 3, nullptr, 0, {}, nullptr},
                                {5, 40, 3, "Abc", 0, {}, nullptr}};
    Canvas stopped(150, 90);
    Select(stopped.dc(), -20);
    EXPECT_FALSE(PolyTextOutA(stopped.dc(), broken, 2));
    // The second entry is valid by itself, so a blank canvas shows that it was never reached.
    EXPECT_EQ(InkOf(stopped, 150, 90).count, 0);
}

} // namespace
