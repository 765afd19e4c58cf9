// Shared pieces of the rasterizer tests: a fresh root with option.ini and
// the log switched on, pages recorded with our own metafile context, and a
// reader for the BMP files written.
#pragma once

#include "platform/dib/bitmap_info.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "tests/support/temp_root.h"

#include <QRgb>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvella::test {

class RasterTest : public ::testing::Test {
  protected:
    RasterTest();
    ~RasterTest() override;

    // Records a page of frame (hundredths of a millimetre) drawn by draw.
    std::string Page(const std::string& name, const RECT& frame,
                     const std::function<void(HDC)>& draw) const;
    // One inch square: red top-left, (1, 1, 2) top-right, white below.
    std::string QuadrantPage() const;
    std::vector<std::string> LogLines() const;
    std::string OptionValue(const char* section, const char* key) const;
    void SetOption(const char* section, const char* key, const char* value) const;

    TempRoot root;
};

struct Bmp {
    bool ok = false;
    std::string bytes;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::vector<QRgb> table;
    DWORD masks[3] = {};

    int Width() const { return info.biWidth; }
    int Height() const { return info.biHeight; }
    // The stored value of the pixel (x, y), y counted from the top.
    DWORD Raw(int x, int y) const;
    // Its colour through the file's table or masks.
    QRgb Colour(int x, int y) const;
};

Bmp ReadBmp(const std::string& path);

} // namespace orvella::test
