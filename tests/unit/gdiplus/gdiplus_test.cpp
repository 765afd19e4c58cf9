// The 2-D graphics layer on a device context: start-up, metafiles drawn as
// images, translucent text, measuring.
#include "platform/gdiplus/gdiplus.h"
#include "tests/unit/gdi/canvas.h"

#include <gtest/gtest.h>

namespace {

using orvella::test::Canvas;
using namespace Gdiplus;

// Starts the graphics layer before each test and shuts it down afterwards. Graphics, Font and
// Metafile objects have to be gone before the shutdown; as locals of the test body they are,
// because TearDown runs after it returns.
class GdiplusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

// Records a one-inch page and returns its handle, which the caller must delete or hand over to an
// owner. The frame is in hundredths of a millimetre. At 96 dots per inch the page is 96 pixels
// wide, and with no pen Rectangle leaves out its last row and column, so 49 gives a square of 48,
// half the page.
HENHMETAFILE RedSquarePage() {
    RECT frame{0, 0, 2540, 2540}; // an inch
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(meta, red);
    SelectObject(meta, GetStockObject(NULL_PEN));
    Rectangle(meta, 0, 0, 49, 49); // the top-left quarter of the page
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    // The brush stays selected in the recording context until that is closed, so it is deleted
    // only after that.
    DeleteObject(red);
    return emf;
}

TEST_F(GdiplusTest, StartupChecksItsInput) {
    ULONG_PTR other = 0;
    GdiplusStartupInput wrong;
    wrong.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&other, &wrong, nullptr), UnsupportedGdiplusVersion);
    // The version is wrong here too, yet the missing token is what gets reported.
    EXPECT_EQ(GdiplusStartup(nullptr, &wrong, nullptr), InvalidParameter);
    // The failed attempts leave the fixture's own start-up in force.
    EXPECT_TRUE(GdiplusStarted());
}

TEST_F(GdiplusTest, MetafileDrawsStretchedAndTransformedWithoutTakingTheHandle) {
    HENHMETAFILE emf = RedSquarePage();
    Canvas c(100, 100);
    {
        // The inner scope ends the Graphics object before the context's mapping and graphics modes
        // are checked further down.
        Graphics g(c.dc());
        GraphicsState state = g.Save();
        EXPECT_EQ(g.SetPageUnit(UnitPixel), Ok);
        Metafile image(emf, FALSE);
        EXPECT_EQ(g.DrawImage(&image, 0, 0, 100, 100), Ok);
        // Stretched to 100 pixels, the square covers about 0 to 50 each way, so 20, 20 is inside
        // it and 70, 70 outside.
        EXPECT_EQ(c.At(20, 20), RGB(255, 0, 0));
        EXPECT_EQ(c.At(70, 70), RGB(255, 255, 255));
        // Turned a quarter about the centre, the square moves to the top right.
        c.Fill(RGB(255, 255, 255));
        Matrix turn;
        // Each call is applied ahead of the earlier ones, so a point meets the last call first:
        // 20, 20 moves to -30, -30, turns to 30, -30 and ends at 80, 20.
        turn.Translate(50, 50);
        turn.Rotate(90);
        turn.Translate(-50, -50);
        EXPECT_EQ(g.SetTransform(&turn), Ok);
        g.DrawImage(&image, 0, 0, 100, 100);
        EXPECT_EQ(c.At(80, 20), RGB(255, 0, 0));
        EXPECT_EQ(c.At(20, 20), RGB(255, 255, 255));
        EXPECT_EQ(g.Restore(state), Ok);
        Matrix now;
        g.GetTransform(&now);
        // Save was called before any transform was set, so Restore must bring back the identity.
        EXPECT_TRUE(now.Transform().isIdentity());
    }
    // The caller's handle is still alive, and the context as it was.
    EXPECT_NE(GetEnhMetaFileHeader(emf, 0, nullptr), 0u);
    EXPECT_EQ(GetMapMode(c.dc()), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(c.dc()), GM_COMPATIBLE);
    { Metafile owned(emf, TRUE); }
    // The Metafile made with TRUE owned the handle and deleted it when its scope closed, which is
    // also why the test never deletes emf itself.
    EXPECT_EQ(GetEnhMetaFileHeader(emf, 0, nullptr), 0u);
    Metafile none(nullptr, FALSE);
    // A constructor cannot return a status, so the failure is kept in the object, and drawing it
    // reports the same one.
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    Graphics g(c.dc());
    EXPECT_EQ(g.DrawImage(&none, 0, 0, 10, 10), InvalidParameter);
}

// The darkest pixel of the canvas, 0 black to 255 white.
int Darkest(const Canvas& c) {
    QImage image = c.Image();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(GdiplusTest, TextIsAsTranslucentAsItsBrush) {
    // Black of a given alpha over white leaves 255 - alpha at a fully covered pixel: 0 for 255,
    // 128 for 127, and untouched white for 0. The ranges leave room for antialiasing.
    const struct {
        BYTE alpha;
        int low;
        int high;
    } cases[] = {{255, 0, 40}, {127, 110, 150}, {0, 255, 255}};
    LOGFONTA lf{};
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "Arial");
    for (const auto& c : cases) {
        Canvas canvas(200, 60, true);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        {
            Graphics g(canvas.dc());
            // This constructor takes whichever font is selected in the context, so the selection
            // above has to come first.
            Font gdiFont(canvas.dc());
            SolidBrush brush(Color(c.alpha, 0, 0, 0));
            StringFormat format(0, LANG_NEUTRAL);
            const WCHAR text[] = u"HHHH";
            EXPECT_EQ(g.DrawString(text, 4, &gdiFont, RectF(0, 0, 200, 60), &format, &brush), Ok);
        }
        int darkest = Darkest(canvas);
        EXPECT_GE(darkest, c.low) << int(c.alpha);
        EXPECT_LE(darkest, c.high) << int(c.alpha);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

TEST_F(GdiplusTest, MeasuredBoxesGrowWithTheTextAndWrapAtTheLayoutWidth) {
    Canvas canvas(10, 10);
    LOGFONTA lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    Graphics g(canvas.dc());
    Font gdiFont(canvas.dc());
    RectF one, two, wrapped;
    // An empty layout rectangle sets no limit, so the text is measured on one line.
    ASSERT_EQ(g.MeasureString(u"Watermark", 9, &gdiFont, RectF(0, 0, 0, 0), &one), Ok);
    ASSERT_EQ(g.MeasureString(u"Watermark Watermark", 19, &gdiFont, RectF(0, 0, 0, 0), &two), Ok);
    EXPECT_GT(one.Width, 60);
    EXPECT_NEAR(one.Height, 23, 4);
    EXPECT_GT(two.Width, 1.8 * one.Width);
    // Ten units more than one word is too narrow for two, so the second word wraps and the box
    // becomes about two lines high.
    ASSERT_EQ(g.MeasureString(u"Watermark Watermark", 19, &gdiFont,
                              RectF(0, 0, one.Width + 10, 200), &wrapped),
              Ok);
    EXPECT_GT(wrapped.Height, 1.8 * one.Height);
    EXPECT_EQ(g.MeasureString(nullptr, 1, &gdiFont, RectF(), &one), InvalidParameter);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

} // namespace
