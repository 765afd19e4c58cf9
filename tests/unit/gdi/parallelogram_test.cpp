// Block transfers onto parallelograms: placement, masks, recording and
// playing back.
#include "tests/unit/gdi/canvas.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using orvella::test::Canvas;

// Copies a 4 x 3 picture, in which no two pixels share a colour, onto parallelograms with PlgBlt
// and checks where its pixels land. The canvases start white, a colour the picture lacks, so
// counting white pixels also shows whether anything was painted outside the expected area. One
// table of placements serves both the direct drawing and the comparison of a recorded metafile
// with its playback.
constexpr int kW = 4, kH = 3;

// Red stops at 180 and green at 160, so no source pixel can be mistaken for the white canvas or
// for the pure green fill of the mask test.
COLORREF SourceColour(int x, int y) {
    return RGB(x * 60, y * 80, 200);
}

// A 4 x 3 source whose every pixel differs.
struct Source {
    Canvas canvas{kW, kH};
    Source() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                SetPixelV(canvas.dc(), x, y, SourceColour(x, y));
    }
};

// A 4 x 3 mask: 1 (copy) in the columns left of split.
HBITMAP MakeMask(int split) {
    HBITMAP mask = CreateBitmap(kW, kH, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    // CreateBitmap without data leaves the bits undefined, so all are cleared before the columns
    // to copy are set.
    PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
    PatBlt(dc, 0, 0, split, kH, WHITENESS);
    // The mask must leave the context before DeleteDC; the caller has to delete the mask itself.
    SelectObject(dc, old);
    DeleteDC(dc);
    return mask;
}

struct Placement {
    const char* name;
    // Where the source's upper left, upper right and lower left corners go, in that order; PlgBlt
    // derives the fourth. They are edges, not pixels: 10 to 14 covers pixels 10 to 13.
    POINT corners[3];
    // The destination pixel of source pixel (x, y).
    std::function<POINT(int, int)> lands;
};

const Placement kPlacements[] = {
    {"upright",
     {{10, 10}, {14, 10}, {10, 13}},
     [](int x, int y) {
         return POINT{10 + x, 10 + y};
     }},
    {"mirrored",
     {{14, 10}, {10, 10}, {14, 13}},
     [](int x, int y) {
         return POINT{13 - x, 10 + y};
     }},
    {"flipped",
     {{10, 13}, {14, 13}, {10, 10}},
     [](int x, int y) {
         return POINT{10 + x, 12 - y};
     }},
    {"turned clockwise",
     {{13, 10}, {13, 14}, {10, 10}},
     [](int x, int y) {
         // Source x runs down and y runs left, so pixel (1, 2) lands on (10, 11).
         return POINT{12 - y, 10 + x};
     }},
    {"doubled",
     {{10, 10}, {18, 10}, {10, 16}},
     [](int x, int y) {
         return POINT{10 + 2 * x, 10 + 2 * y};
     }},
};

TEST(PlgBlt, TurnsMirrorsAndScalesOntoTheCornersExactly) {
    Source src;
    for (const Placement& p : kPlacements) {
        Canvas c(30, 30);
        ASSERT_TRUE(PlgBlt(c.dc(), p.corners, src.canvas.dc(), 0, 0, kW, kH, nullptr, 0, 0))
            << p.name;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                POINT at = p.lands(x, y);
                EXPECT_EQ(c.At(at.x, at.y), SourceColour(x, y)) << p.name << " " << x << "," << y;
            }
        // Doubling makes each pixel a 2 x 2 block, of which lands names only the upper left one:
        // 900 - 48 = 852 pixels stay white, against 888 otherwise.
        const int scale = std::string(p.name) == "doubled" ? 4 : 1;
        EXPECT_EQ(c.Count(RGB(255, 255, 255)), 30 * 30 - kW * kH * scale) << p.name;
    }
}

TEST(PlgBlt, TheMaskKeepsTheDestinationWhereItsBitIsZero) {
    Source src;
    HBITMAP mask = MakeMask(2);
    Canvas c(20, 20);
    c.Fill(RGB(0, 255, 0));
    const POINT corners[3] = {{5, 5}, {9, 5}, {5, 8}};
    ASSERT_TRUE(PlgBlt(c.dc(), corners, src.canvas.dc(), 0, 0, kW, kH, mask, 0, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(c.At(5 + x, 5 + y), x < 2 ? SourceColour(x, y) : RGB(0, 255, 0)) << x;
    // The mask's origin moves with xMask: from column 2 on, all bits are 0.
    Canvas shifted(20, 20);
    ASSERT_TRUE(PlgBlt(shifted.dc(), corners, src.canvas.dc(), 0, 0, kW, kH, mask, 2, 0));
    EXPECT_EQ(shifted.Count(RGB(255, 255, 255)), 20 * 20);
    DeleteObject(mask);
}

TEST(PlgBlt, OnlyTheSourcesOwnPixelsArePlacedAndTheMaskStaysWithThem) {
    Source src;
    HBITMAP mask = MakeMask(3);
    Canvas c(20, 20);
    const POINT corners[3] = {{10, 10}, {14, 10}, {10, 13}};
    // Columns -2 and -1 of the source are not there; mask column 3 is 0.
    ASSERT_TRUE(PlgBlt(c.dc(), corners, src.canvas.dc(), -2, 0, kW, kH, mask, 0, 0));
    for (int y = 0; y < kH; ++y) {
        EXPECT_EQ(c.At(10, 10 + y), RGB(255, 255, 255));
        EXPECT_EQ(c.At(11, 10 + y), RGB(255, 255, 255));
        // Source column 0 is the third column of the transfer and uses mask column 2, which is 1.
        // Source column 1 uses mask column 3 and stays out: the mask is counted from the
        // transfer's left edge, not from the source bitmap's.
        EXPECT_EQ(c.At(12, 10 + y), SourceColour(0, y));
        EXPECT_EQ(c.At(13, 10 + y), RGB(255, 255, 255));
    }
    EXPECT_EQ(c.Count(RGB(255, 255, 255)), 20 * 20 - kH);
    DeleteObject(mask);
}

TEST(PlgBlt, RefusesWhatItCannotUse) {
    Source src;
    Canvas c(10, 10);
    const POINT corners[3] = {{0, 0}, {4, 0}, {0, 3}};
    HBITMAP colourMask = CreateBitmap(kW, kH, 1, 32, nullptr);
    // Clears any earlier code, so the one read next must come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(PlgBlt(c.dc(), corners, src.canvas.dc(), 0, 0, kW, kH, colourMask, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(PlgBlt(c.dc(), nullptr, src.canvas.dc(), 0, 0, kW, kH, nullptr, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(PlgBlt(c.dc(), corners, nullptr, 0, 0, kW, kH, nullptr, 0, 0));
    EXPECT_EQ(c.Count(RGB(255, 255, 255)), 100);
    DeleteObject(colourMask);
}

TEST(PlgBlt, RecordedPlaysBackAsDrawnDirectly) {
    Source src;
    HBITMAP mask = MakeMask(3);
    int blts = 0;
    auto result = orvella::test::DrawAndPlay(216, [&](HDC dc) {
        for (const Placement& p : kPlacements) {
            // At six times the size each source pixel becomes at least a 6 x 6 block, and the
            // farthest x is 18 * 6 = 108.
            POINT moved[3];
            for (int i = 0; i < 3; ++i)
                moved[i] = {p.corners[i].x * 6, p.corners[i].y * 6};
            EXPECT_TRUE(PlgBlt(dc, moved, src.canvas.dc(), 0, 0, kW, kH, mask, 0, 0));
        }
    });
    ASSERT_FALSE(result.played.isNull());
    EXPECT_EQ(result.played, result.drawn);
    // Recorded as parallelogram blits, not as anything else.
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    const POINT corners[3] = {{0, 0}, {4, 0}, {0, 3}};
    PlgBlt(meta, corners, src.canvas.dc(), 0, 0, kW, kH, mask, 0, 0);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    // Only a lambda without captures converts to the callback pointer, so the counter travels
    // through the last parameter. Other records, such as the header, are visited too and add 0.
    EnumEnhMetaFile(
        nullptr, emf,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM count) {
            *reinterpret_cast<int*>(count) += r->iType == EMR_PLGBLT;
            return 1;
        },
        &blts, nullptr);
    EXPECT_EQ(blts, 1);
    DeleteEnhMetaFile(emf);
    DeleteObject(mask);
}

} // namespace
