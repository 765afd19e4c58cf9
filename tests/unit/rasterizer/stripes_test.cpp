// A page drawn in several stripes or bands is the page drawn at once: rows
// land in order, the last short stripe included, and patterns keep phase.
#include "tests/unit/rasterizer/raster_test.h"

#include "viewer/export/gdi_scope.h"
#include "viewer/export/mapped_bmp.h"

#include <cmath>

namespace {

using orvella::raster::CreateMappedBmp;
using orvella::raster::PageDrawing;
using orvella::raster::StripeLimits;
using orvella::test::Bmp;
using orvella::test::RasterTest;
using orvella::test::ReadBmp;

class Stripes : public RasterTest {
  protected:
    // 300 x 300 pixels: with 64-row stripes four whole ones and one of 44.
    Bmp Render(int bits, PageDrawing drawing, const StripeLimits& limits, int grey = 0,
               int width = 300) {
        orvella::raster::ScopedMetafile hemf(GetEnhMetaFileA(page.c_str()));
        const std::string out = root / "out.bmp";
        EXPECT_EQ(CreateMappedBmp(hemf.get(), RECT{0, 0, width, 300}, bits, out.c_str(), grey,
                                  drawing, limits),
                  1);
        return ReadBmp(out);
    }
    static std::string Pixels(const Bmp& bmp) { return bmp.bytes.substr(bmp.file.bfOffBits); }

    const std::string page = Page("busy.emf", RECT{0, 0, 7937, 7937}, [](HDC dc) {
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
        HGDIOBJ old = SelectObject(dc, hatch);
        Rectangle(dc, 10, 10, 290, 150);
        SelectObject(dc, old);
        DeleteObject(hatch);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 30, 30));
        old = SelectObject(dc, pen);
        for (int i = 0; i < 300; i += 25) {
            MoveToEx(dc, i, 0, nullptr);
            LineTo(dc, 300 - i, 300);
        }
        Ellipse(dc, 40, 120, 260, 290);
        SelectObject(dc, old);
        DeleteObject(pen);
        TextOutA(dc, 20, 200, "Stripes and bands", 17);
    });
    static constexpr StripeLimits kWhole{};
    static constexpr StripeLimits kSmall{300 * 64, 300 * 4 * 64};
};

TEST_F(Stripes, DirectStripesAndBandsDrawTheWholePage) {
    for (bool antialias : {false, true}) {
        SCOPED_TRACE(antialias);
        orvella::gdi::SetDefaultAntialiasing(antialias);
        const std::string whole = Pixels(Render(24, PageDrawing::Direct, kWhole));
        EXPECT_TRUE(Pixels(Render(24, PageDrawing::Direct, kSmall)) == whole);
        const std::string bands = Pixels(Render(24, PageDrawing::Bands, kSmall));
        ASSERT_EQ(bands.size(), whole.size());
        // The two surfaces may round a blended edge differently.
        int worst = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            worst = std::max(worst,
                             std::abs(static_cast<BYTE>(bands[i]) - static_cast<BYTE>(whole[i])));
        EXPECT_LE(worst, antialias ? 2 : 0);
    }
}

TEST_F(Stripes, BandsOfFewColoursMatchOneBand) {
    for (int bits : {1, 4, 8}) {
        EXPECT_TRUE(Pixels(Render(bits, PageDrawing::Bands, kSmall)) ==
                    Pixels(Render(bits, PageDrawing::Bands, kWhole)))
            << bits;
    }
}

TEST_F(Stripes, BandsMatchTheRowsWhateverTheRowPadding) {
    // Widths leaving 0 to 3 pixels past a group of four and 0 to 3 bytes of
    // padding at 24 bits. The band kept from an 8-bit page of the same width
    // holds other bytes where the padding goes.
    orvella::gdi::SetDefaultAntialiasing(false);
    for (int width : {1, 2, 3, 4, 5, 6, 7, 297}) {
        Render(8, PageDrawing::Bands, kWhole, 0, width);
        const Bmp bands = Render(24, PageDrawing::Bands, kWhole, 0, width);
        const Bmp direct = Render(24, PageDrawing::Direct, kWhole, 0, width);
        EXPECT_TRUE(direct.bytes == bands.bytes) << width;
    }
}

TEST_F(Stripes, GreyIsTheSameOnTheRowsAndInBands) {
    // The depths that may be drawn either way.
    for (int bits : {16, 24}) {
        const std::string direct = Pixels(Render(bits, PageDrawing::Direct, kWhole, 1));
        EXPECT_TRUE(direct == Pixels(Render(bits, PageDrawing::Bands, kWhole, 1))) << bits;
        EXPECT_TRUE(direct != Pixels(Render(bits, PageDrawing::Direct, kWhole, 0))) << bits;
    }
}

} // namespace
