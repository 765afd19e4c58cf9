// Device capabilities, mapping modes, world transforms and saved states.
#include "tests/unit/gdi/canvas.h"

#include <gtest/gtest.h>

namespace {

// The desktop context is shared, so it goes back through ReleaseDC, while the memory context made
// from it is the test's own and goes through DeleteDC.
TEST(DeviceCaps, DesktopIsTheVirtualScreenWithoutADisplay) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // The millimetre sizes follow from the pixels and the dots per inch: 1920 / 96 * 25.4 is 508,
    // and 1080 / 96 * 25.4 is 285.75, expected as 286.
    const struct {
        int index;
        int value;
    } cases[] = {{HORZRES, 1920}, {VERTRES, 1080}, {LOGPIXELSX, 96}, {LOGPIXELSY, 96},
                 {BITSPIXEL, 32}, {PLANES, 1},     {HORZSIZE, 508},  {VERTSIZE, 286}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceCaps(screen, c.index), c.value) << c.index;
    // A memory context measures like the screen, whatever bitmap it holds.
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1); // its stock bitmap
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(DeviceCaps, PrinterContextFollowsTheDeviceMode) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // dmFields says which members of the structure hold values; a member whose bit is missing here
    // need not be looked at.
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmPrintQuality = 300;
    dm.dmYResolution = 300;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    HDC dc = CreateDCA("WINSPOOL", "Orvella", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    // A4 is 210 by 297 mm. At 300 dots per inch the width is 210 / 25.4 * 300 = 2480.3 and the
    // height 3507.9; the expected 2480 and 3507 drop the fraction instead of rounding.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3507);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    DeleteDC(dc);
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dc = CreateDCA("WINSPOOL", "Orvella", nullptr, &dm);
    // Landscape swaps the axes, so the long side becomes the width and the 210 mm side is now the
    // height.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3507);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 210);
    DeleteDC(dc);
}

TEST(Mapping, FixedModesMapThroughTheScreenMetrics) {
    // Each metric or English case spells one inch in its own unit, such as 254 tenths of a
    // millimetre, which is 96 pixels on the screen. These modes count y upwards, so the device y
    // is negative.
    const struct {
        int mode;
        POINT logical;
        POINT device;
    } cases[] = {
        {MM_TEXT, {10, 20}, {10, 20}},           {MM_LOMETRIC, {254, 254}, {96, -96}},
        {MM_HIMETRIC, {2540, 2540}, {96, -96}},  {MM_LOENGLISH, {100, 100}, {96, -96}},
        {MM_HIENGLISH, {1000, 1000}, {96, -96}}, {MM_TWIPS, {1440, 1440}, {96, -96}},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& c : cases) {
        SetMapMode(dc, c.mode);
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.mode;
        EXPECT_EQ(p.y, c.device.y) << c.mode;
        ASSERT_TRUE(DPtoLP(dc, &p, 1));
        // The way back starts from whole pixels, and one pixel is about 26 units in MM_HIMETRIC,
        // so the slack grows with the value: 2540 / 50 + 1 allows 51.
        EXPECT_NEAR(p.x, c.logical.x, c.logical.x / 50 + 1) << c.mode;
    }
    DeleteDC(dc);
}

TEST(Mapping, AnisotropicAndIsotropicExtents) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 200, nullptr);
    SetViewportExtEx(dc, 50, -50, nullptr);
    SetWindowOrgEx(dc, 10, 10, nullptr);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    POINT p{110, 210};
    LPtoDP(dc, &p, 1);
    // Window origin off, scale, viewport origin on: (110 - 10) * 50 / 100 + 5 = 55, and (210 - 10)
    // * -50 / 200 + 5 = -45.
    EXPECT_EQ(p.x, 55);
    EXPECT_EQ(p.y, -45);
    // Isotropic shrinks the larger scale to the smaller one.
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extent goes first, because the viewport extent is adjusted against it. Here the
    // scales would be 2 and 0.5, so 200 by 50 becomes 50 by 50.
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 50, nullptr);
    SIZE ext{};
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 50);
    EXPECT_EQ(ext.cy, 50);
    // Fixed modes ignore extents.
    SetMapMode(dc, MM_TEXT);
    EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    EXPECT_FALSE(SetViewportExtEx(dc, 0, 5, nullptr));
    DeleteDC(dc);
}

TEST(Mapping, WorldTransformNeedsAdvancedModeAndComposesInAllFourWays) {
    HDC dc = CreateCompatibleDC(nullptr);
    XFORM scale{2, 0, 0, 2, 0, 0};
    XFORM shift{1, 0, 0, 1, 10, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &scale));
    SetGraphicsMode(dc, GM_ADVANCED);
    // With x = 1, a left multiply shifts before it scales, (1 + 10) * 2 = 22; a right multiply
    // scales first, 1 * 2 + 10 = 12. MWT_SET drops the scale and MWT_IDENTITY drops both.
    const struct {
        DWORD mode;
        LONG x;
    } cases[] = {{MWT_LEFTMULTIPLY, 22}, {MWT_RIGHTMULTIPLY, 12}, {MWT_SET, 11}, {MWT_IDENTITY, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SetWorldTransform(dc, &scale));
        ASSERT_TRUE(ModifyWorldTransform(dc, &shift, c.mode));
        POINT p{1, 0};
        LPtoDP(dc, &p, 1);
        EXPECT_EQ(p.x, c.x) << c.mode;
    }
    XFORM singular{0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &singular));
    DeleteDC(dc);
}

TEST(SavedState, RestoresAbsoluteAndRelativeLevels) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (int i = 1; i <= 3; ++i) {
        SetTextColor(dc, RGB(i, 0, 0));
        EXPECT_EQ(SaveDC(dc), i);
    }
    SetTextColor(dc, RGB(9, 0, 0));
    // With three levels saved, -2 counts back from the top to level 2 and discards levels 2 and 3.
    // Only level 1 is left, which is why 5 is refused below and 1 still works.
    EXPECT_TRUE(RestoreDC(dc, -2)); // the second save
    EXPECT_EQ(GetTextColor(dc), RGB(2, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_FALSE(RestoreDC(dc, 5));
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, -1)); // nothing saved any more
    DeleteDC(dc);
}

TEST(Handles, StaleAndWrongHandlesAreRefused) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // A pen deleted while selected stays usable until it is deselected.
    HPEN live = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, live);
    EXPECT_TRUE(DeleteObject(live));
    EXPECT_TRUE(LineTo(dc, 5, 5));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
}

} // namespace
