// The pixel size rule of the rasterizer.
#include "viewer/export/page_size.h"

#include <gtest/gtest.h>

namespace {

using orvella::raster::PageRect;
using orvella::raster::PageSizeRequest;
using orvella::raster::ScreenScale;

TEST(PageSize, FromFrameResolutionAndGivenSides) {
    // At 254 dpi a pixel is 10 hundredths of a millimetre: this frame gives
    // 1000.0 x 1414.0 before any side is given.
    const RECTL frame{5, 5, 10000, 14140};
    const ScreenScale screen{26.5, 26.0};
    struct Case {
        PageSizeRequest request;
        LONG width, height;
    } cases[] = {
        {{254, 254, false, 0, 0}, 1000, 1414},
        {{254, 254, true, 800, 0}, 800, 1131},
        {{254, 254, true, 0, 707}, 500, 707},
        {{254, 254, true, 0, 0}, 1000, 1414},
        {{254, 254, true, 640, 480}, 640, 480},
        {{254, 254, true, -5, -5}, 1000, 1414},
        // A resolution on one axis only falls back to the screen on both.
        {{254, 0, false, 0, 0}, 377, 544},
        {{0, 0, false, 0, 0}, 377, 544},
    };
    for (const Case& c : cases) {
        RECT r = PageRect(frame, screen, c.request);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.width) << c.request.width << " x " << c.request.height;
        EXPECT_EQ(r.bottom, c.height) << c.request.width << " x " << c.request.height;
    }
}

TEST(PageSize, FramesWithoutASizeGiveNone) {
    const ScreenScale screen{26.5, 26.0};
    struct Case {
        RECTL frame;
        PageSizeRequest request;
    } cases[] = {
        {{0, 0, -2540, 2540}, {100, 100, false, 0, 0}},
        {{0, 0, 2147483647, 2540}, {1e30f, 1e30f, false, 0, 0}}, // beyond int
        {{0, 0, 2540, 2540}, {0, 0, false, 0, 0}},               // a screen of no size
    };
    const ScreenScale none{0, 0};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        RECT r = PageRect(cases[i].frame, i == 2 ? none : screen, cases[i].request);
        EXPECT_TRUE(r.right <= 0 || r.bottom <= 0) << i;
    }
}

} // namespace
