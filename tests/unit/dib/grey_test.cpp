/*
 * Checks the grey conversion, first on single colours and then on whole images in 32-bit and
 * 24-bit formats. The image is changed in place, including memory it merely wraps, and an indexed
 * format is refused.
 */
#include "platform/dib/grey.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

TEST(Grey, IsThePlainMeanTruncated) {
    // Channels weigh the same and the remainder is dropped: 10 + 20 + 31 is 61, and 61 / 3 gives
    // 20.
    const std::pair<QRgb, int> cases[] = {
        {qRgb(255, 0, 0), 85}, {qRgb(1, 1, 2), 1},     {qRgb(255, 255, 255), 255},
        {qRgb(0, 0, 0), 0},    {qRgb(10, 20, 31), 20}, {qRgb(0, 255, 0), 85},
    };
    for (const auto& [color, grey] : cases)
        EXPECT_EQ(dib::GreyOf(color), qRgb(grey, grey, grey)) << std::hex << color;
    EXPECT_EQ(qAlpha(dib::GreyOf(qRgba(9, 9, 9, 0x40))), 0x40);
}

TEST(Grey, ConvertsImagesInPlaceIncludingCallerMemory) {
    for (auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                        QImage::Format_BGR888, QImage::Format_RGB888}) {
        QImage image(2, 1, format);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(1, 0, qRgb(1, 1, 2));
        ASSERT_TRUE(dib::ConvertToGrey(image)) << format;
        EXPECT_EQ(image.pixel(0, 0), qRgb(85, 85, 85)) << format;
        EXPECT_EQ(image.pixel(1, 0), qRgb(1, 1, 1)) << format;
    }
    // The row is 6 bytes of blue, green, red; the last two bytes lie outside it. The second pixel
    // is 0, 3, 6, whose mean is 3.
    uchar memory[8] = {0, 0, 255, 0, 3, 6, 9, 0};
    QImage wrapped(memory, 2, 1, 6, QImage::Format_BGR888);
    ASSERT_TRUE(dib::ConvertToGrey(wrapped));
    EXPECT_EQ(memory[0], 85);
    EXPECT_EQ(memory[5], 3);
    EXPECT_EQ(memory[6], 9); // bytes past the row stay
}

TEST(Grey, OtherFormatsAreRefused) {
    QImage indexed(2, 2, QImage::Format_Indexed8);
    // Clears the old code, so the one read below comes from this call.
    SetLastError(0);
    EXPECT_FALSE(dib::ConvertToGrey(indexed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
} // namespace orvella::test
