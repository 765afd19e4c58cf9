// Gradient fills: shading between corner colours, within the clip, and
// through a metafile.
#include "tests/unit/gdi/canvas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using orvella::test::Canvas;

// GradientFill is given vertices and a mesh of indices into them, and sampled pixels are compared
// with colours worked out by hand from the corner weights. Vertex widens byte colours to the 16
// bits a TRIVERTEX holds, and ExpectNear allows for rounding on the way back. White marks what was
// not painted, so the counts also check the edges of the shapes and the clip. The metafile test
// compares direct drawing with playback, and the last test checks that bad meshes fail and paint
// nothing.
constexpr COLORREF kWhite = RGB(255, 255, 255);

TRIVERTEX Vertex(LONG x, LONG y, int r, int g, int b) {
    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128 becomes
    // 0x8080.
    return {x, y, USHORT(r * 257), USHORT(g * 257), USHORT(b * 257), 0};
}

void ExpectNear(COLORREF pixel, int r, int g, int b) {
    EXPECT_NEAR(GetRValue(pixel), r, 2);
    EXPECT_NEAR(GetGValue(pixel), g, 2);
    EXPECT_NEAR(GetBValue(pixel), b, 2);
}

TEST(GradientFill, TrianglesBlendTheirCornersAndKeepToTheClip) {
    Canvas c(64, 64);
    c.Fill(kWhite);
    const TRIVERTEX v[3] = {Vertex(0, 0, 255, 0, 0), Vertex(64, 0, 0, 255, 0),
                            Vertex(0, 64, 0, 0, 255)};
    const GRADIENT_TRIANGLE t{0, 1, 2};
    // The clip ends the triangle at row 48. Above it row y leaves its last y pixels white, and 0 +
    // 1 + ... + 47 is the 47 * 48 / 2 = 1128 counted below.
    IntersectClipRect(c.dc(), 0, 0, 64, 48);
    ASSERT_TRUE(GradientFill(c.dc(), v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
    // Each channel is the corner's weight at the pixel's centre.
    ExpectNear(c.At(0, 0), 251, 2, 2);
    // The centre is (20.5, 20.5): green and blue weigh 20.5 / 64, about 82 of 255, and red has the
    // remaining 23 / 64, about 92.
    ExpectNear(c.At(20, 20), 92, 82, 82);
    ExpectNear(c.At(40, 10), 52, 161, 42);
    // Painted: pixels whose centre is on or inside the long edge, x + y <= 63.
    EXPECT_EQ(c.Count(kWhite, 0, 0, 64, 48), 48 * 64 - (48 * 64 - 47 * 48 / 2));
    EXPECT_EQ(c.Count(kWhite, 0, 48, 64, 64), 64 * 16) << "below the clip";
}

// Shading goes pixel by pixel up to a budget per call; the triangles beyond
// it take the mean of their corners, so a record cannot stall playback.
TEST(GradientFill, TrianglesBeyondTheShadingBudgetTakeTheirMeanColour) {
    Canvas c(512, 512);
    const TRIVERTEX v[3] = {Vertex(0, 0, 255, 0, 0), Vertex(1024, 0, 0, 255, 0),
                            Vertex(0, 1024, 0, 0, 255)};
    // Each covers the whole canvas: 64 fill the budget of 2^24 pixels.
    std::vector<GRADIENT_TRIANGLE> mesh(65, GRADIENT_TRIANGLE{0, 1, 2});
    ASSERT_TRUE(
        GradientFill(c.dc(), v, 3, mesh.data(), ULONG(mesh.size()), GRADIENT_FILL_TRIANGLE));
    // The 65th triangle is painted last and covers the others, so its flat mean, 255 / 3 = 85 a
    // channel, is what shows.
    ExpectNear(c.At(0, 0), 85, 85, 85);
    ExpectNear(c.At(500, 300), 85, 85, 85);
    // With 64 the last triangle is still within the budget and shows its red corner again.
    mesh.pop_back();
    ASSERT_TRUE(
        GradientFill(c.dc(), v, 3, mesh.data(), ULONG(mesh.size()), GRADIENT_FILL_TRIANGLE));
    ExpectNear(c.At(0, 0), 255, 0, 0);
}

TEST(GradientFill, RectanglesRunAcrossOrDown) {
    for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
        SCOPED_TRACE(mode);
        Canvas c(64, 64);
        c.Fill(kWhite);
        // Blue climbs by 240 over 48 pixels, 5 a pixel: about 2.5 at the centre of pixel 8, 122.5
        // at 32 and 237.5 at 55.
        const TRIVERTEX v[2] = {Vertex(8, 8, 0, 0, 0), Vertex(56, 56, 0, 0, 240)};
        const GRADIENT_RECT r{0, 1};
        ASSERT_TRUE(GradientFill(c.dc(), v, 2, &r, 1, mode));
        // Reads blue at a distance along the gradient, whichever way it runs, on a line through
        // the rectangle.
        auto blue = [&](int along) {
            return GetBValue(mode == GRADIENT_FILL_RECT_H ? c.At(along, 30) : c.At(30, along));
        };
        EXPECT_LE(blue(8), 5);
        EXPECT_NEAR(blue(32), 120, 5);
        EXPECT_GE(blue(55), 235);
        for (int i = 9; i < 56; ++i)
            EXPECT_GE(blue(i), blue(i - 1));
        // Across the run the colour stays.
        COLORREF first = mode == GRADIENT_FILL_RECT_H ? c.At(20, 8) : c.At(8, 20);
        COLORREF last = mode == GRADIENT_FILL_RECT_H ? c.At(20, 55) : c.At(55, 20);
        EXPECT_EQ(first, last);
        EXPECT_EQ(c.Count(kWhite, 8, 8, 56, 56), 0);
        // Pixels 8 to 55 are painted both ways; the right and bottom edges are left out.
        EXPECT_EQ(c.Count(kWhite), 64 * 64 - 48 * 48);
    }
}

TEST(GradientFill, AMetafileKeepsTheFill) {
    auto draw = [](HDC dc) {
        // One vertex array serves both calls: the triangle uses the first three, the rectangle the
        // last two.
        const TRIVERTEX v[5] = {Vertex(10, 10, 255, 0, 0), Vertex(200, 30, 0, 255, 0),
                                Vertex(40, 200, 0, 0, 255), Vertex(120, 120, 255, 255, 0),
                                Vertex(210, 210, 0, 128, 128)};
        const GRADIENT_TRIANGLE t{0, 1, 2};
        const GRADIENT_RECT r{3, 4};
        EXPECT_TRUE(GradientFill(dc, v, 5, &t, 1, GRADIENT_FILL_TRIANGLE));
        EXPECT_TRUE(GradientFill(dc, v, 5, &r, 1, GRADIENT_FILL_RECT_V));
    };
    orvella::test::DrawnAndPlayed out = orvella::test::DrawAndPlay(216, draw);
    ASSERT_FALSE(out.played.isNull());
    EXPECT_LT(orvella::test::MeanDifference(out.drawn, out.played, 216), 0.5);
    // One point in the triangle alone and one in the rectangle alone; without them two blank
    // images would pass the comparison above.
    EXPECT_NE(out.played.pixel(100, 60), qRgb(255, 255, 255));
    EXPECT_NE(out.played.pixel(180, 180), qRgb(255, 255, 255));
}

TEST(GradientFill, RefusesMeshesThatDoNotFit) {
    Canvas c(16, 16);
    c.Fill(kWhite);
    const TRIVERTEX v[2] = {Vertex(0, 0, 0, 0, 0), Vertex(16, 16, 0, 0, 0)};
    // Index 2 is one past the two vertices passed, here and in the triangle below.
    const GRADIENT_RECT outside{0, 2};
    const GRADIENT_RECT fine{0, 1};
    const GRADIENT_TRIANGLE third{0, 1, 2};
    const struct {
        const void* mesh;
        ULONG meshes;
        ULONG mode;
    } cases[] = {{&outside, 1, GRADIENT_FILL_RECT_H},
                 {&third, 1, GRADIENT_FILL_TRIANGLE},
                 {&fine, 1, 3},
                 {nullptr, 1, GRADIENT_FILL_RECT_H}};
    for (const auto& k : cases) {
        // Clears the error, so that a code left by the case before cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(GradientFill(c.dc(), v, 2, k.mesh, k.meshes, k.mode));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The vertices are black, so a partly painted mesh would show.
    EXPECT_EQ(c.Count(kWhite), 16 * 16);
}

} // namespace
