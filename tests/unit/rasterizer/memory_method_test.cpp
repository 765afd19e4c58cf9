// The in-memory method when memory runs short: both sides halved until a
// bitmap can be had, the whole page drawn into it.
#include "tests/unit/rasterizer/raster_test.h"

#include "viewer/export/dib_bitmap.h"
#include "viewer/export/rasterizer.h"

#include <sys/stat.h>

namespace {

using orvella::test::RasterTest;
using orvella::test::ReadBmp;

class MemoryMethod : public RasterTest {
  protected:
    ~MemoryMethod() override { CDibBitmap::SetAllocationLimit(std::size_t{1} << 40); }
    int Convert() {
        // One inch at 400 dpi: 400 x 400 pixels.
        return orvella::raster::ConvertEmfToBmp(
            {page.c_str(), out.c_str(), 24, 400, 400, 0, 0, 0, 0}, 1);
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : LogLines())
            if (line.rfind("[Error]", 0) == 0)
                errors.push_back(line);
        return errors;
    }
    const std::string page = QuadrantPage();
    const std::string out = root / "out.bmp";
};

TEST_F(MemoryMethod, HalvesUntilTheBitmapFitsAndDrawsTheWholePage) {
    // 400 and 200 pixels square need more, 100 pixels need 110,000 bytes:
    // the bitmap, its copy while saving and the saved rows.
    CDibBitmap::SetAllocationLimit(150000);
    ASSERT_EQ(Convert(), 1);
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "[Error] Create and CreateCompatible, width=400,height=400,nBitsPerPixel=24",
                  "[Error] Create and CreateCompatible, width=200,height=200,nBitsPerPixel=24"}));
    auto bmp = ReadBmp(out);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.Width(), 100);
    EXPECT_EQ(bmp.Height(), 100);
    EXPECT_EQ(bmp.Colour(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(bmp.Colour(80, 20), qRgb(1, 1, 2));
    EXPECT_EQ(bmp.Colour(80, 80), qRgb(255, 255, 255));
}

TEST_F(MemoryMethod, NoSizeThatFitsWritesNothing) {
    CDibBitmap::SetAllocationLimit(0);
    EXPECT_EQ(Convert(), 0);
    struct stat st {};
    EXPECT_NE(stat(out.c_str(), &st), 0);
    // 400, 200, 100, 50, 25, 12, 6, 3 and 1 pixels were tried.
    EXPECT_EQ(ErrorLines().size(), 9u);
}

TEST_F(MemoryMethod, CreateRefusesWhatCannotBeSaved) {
    CDibBitmap bitmap;
    struct Case {
        int width, height, bits;
    } cases[] = {{0, 10, 24}, {10, 0, 24}, {-1, 10, 24}, {10, 10, 12}, {10, 10, 0}};
    for (const Case& c : cases)
        EXPECT_FALSE(bitmap.Create(c.width, c.height, c.bits)) << c.width << " " << c.bits;
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    EXPECT_FALSE(bitmap.SaveAsBmp(out.c_str()));
    ASSERT_TRUE(bitmap.Create(10, 10, 8));
    EXPECT_TRUE(bitmap.GetFileName().empty());
    EXPECT_FALSE(bitmap.Create(10, 10, 3));
    EXPECT_NE(bitmap.GetSafeHandle(), nullptr); // a failed Create keeps the bitmap
    EXPECT_FALSE(bitmap.SaveAsBmp(""));
    ASSERT_TRUE(bitmap.SaveAsBmp(out.c_str()));
    EXPECT_EQ(bitmap.GetFileName(), out);
    EXPECT_EQ(ReadBmp(out).info.biBitCount, 8);
}

} // namespace
