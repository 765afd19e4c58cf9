/*
 * Sets up the process-wide state that a rasterizer test depends on, records metafile pages for it
 * and reads the resulting BMP files back without using the exporter. The constructor points the
 * options path into the fresh root, switches logging on and turns antialiasing off; the destructor
 * clears the path and turns antialiasing on. Pages are played into a file by a callback that draws
 * on the recording context. ReadBmp loads a file's headers and its colour table or masks, and Raw
 * and Colour then look up single pixels, so ok must be checked before either is called.
 */
#include "tests/unit/rasterizer/raster_test.h"

#include "platform/dib/dib_layout.h"
#include "platform/profile/profile.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/program_folder.h"
#include "viewer/core/settings_location.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace orvella::test {

namespace {

// Brushes and pens made for one drawing, deleted after it.
void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT box{left, top, right, bottom};
    // FillRect leaves out the right and bottom edges, so boxes that share the coordinate 48 meet
    // without overlapping.
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// A channel widened from its mask's bits to 8 bits.
int Channel(DWORD value, DWORD mask) {
    // An empty mask has no lowest bit, and the search below would not end.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // Holds for masks whose bits are adjacent. For 0x7C00 the shift is 10 and max is 31, so a
    // stored 16 becomes 16 * 255 / 31 = 131 and a stored 31 becomes 255.
    const DWORD max = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / max);
}

} // namespace

RasterTest::RasterTest() {
    // Fonts come up on first use; off screen, so that no display is needed
    // and the desktop is the fixed screen model.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string ini = root / "option.ini";
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s", ini.c_str());
    WritePrivateProfileStringA("debug", "outlog", "Yes",
                               GetModuleRelativePath("config.ini").c_str());
    // An earlier test's log goes, so LogLines returns only what this test caused.
    DeleteDebugLog();
    orvella::gdi::SetDefaultAntialiasing(false);
}

RasterTest::~RasterTest() {
    orvella::gdi::SetDefaultAntialiasing(true);
    g_szOptionIniPath[0] = 0;
}

std::string RasterTest::Page(const std::string& name, const RECT& frame,
                             const std::function<void(HDC)>& draw) const {
    std::string path = root / name;
    // The description is two strings with a zero after each and one more to end the list; the
    // literal's own terminator supplies that last one. The null first argument takes the display
    // as the reference device.
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, "Orvella\0Test\0");
    draw(dc);
    // Closing finishes the file and returns a handle to it. Deleting that handle frees the handle
    // and leaves the file on disk.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return path;
}

std::string RasterTest::QuadrantPage() const {
    // 96 x 96 units of the reference screen: one inch.
    return Page("quadrants.emf", RECT{0, 0, 2540, 2540}, [](HDC dc) {
        FillBox(dc, 0, 0, 48, 48, RGB(255, 0, 0));
        FillBox(dc, 48, 0, 96, 48, RGB(1, 1, 2));
    });
}

std::vector<std::string> RasterTest::LogLines() const {
    std::istringstream in(ReadFile(GetDebugLogPath()));
    std::vector<std::string> lines;
    // getline drops the line ends and adds no empty entry after the last one, so back() is the
    // latest message.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string RasterTest::OptionValue(const char* section, const char* key) const {
    // Values are cut at 63 characters, and a missing key reads as "(none)".
    char value[64] = {};
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, g_szOptionIniPath);
    return value;
}

void RasterTest::SetOption(const char* section, const char* key, const char* value) const {
    WritePrivateProfileStringA(section, key, value, g_szOptionIniPath);
}

// Needs a file that ReadBmp found ok and a pixel inside it; nothing is checked here.
DWORD Bmp::Raw(int x, int y) const {
    const int bits = info.biBitCount;
    const std::size_t stride = dib::DibStride(static_cast<std::size_t>(Width()), bits);
    // Rows are stored from the bottom up: with a height of 4, y = 0 is the stored row 3.
    const std::size_t row = file.bfOffBits + stride * static_cast<std::size_t>(Height() - 1 - y);
    const auto* p = reinterpret_cast<const BYTE*>(bytes.data()) + row;
    if (bits < 8) {
        // The leftmost pixel sits in the highest bits. At 4 bits x = 0 gives shift 4 and x = 1
        // gives shift 0; at 1 bit x = 10 is in byte 1 with shift 8 - 1 - 2 = 5.
        const int shift = 8 - bits - (x * bits) % 8;
        return (p[x * bits / 8] >> shift) & ((1u << bits) - 1);
    }
    // Starts at zero because 16 and 24 bits fill only the low two or three bytes.
    DWORD v = 0;
    std::memcpy(&v, p + static_cast<std::size_t>(x) * (bits / 8),
                static_cast<std::size_t>(bits / 8));
    return v;
}

QRgb Bmp::Colour(int x, int y) const {
    const DWORD v = Raw(x, y);
    switch (info.biBitCount) {
    case 24:
        // The bytes lie in the order blue, green, red, so red ends up in bits 16 to 23.
        return qRgb(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                    static_cast<int>(v & 0xFF));
    case 16:
    case 32:
        return qRgb(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
    default:
        return v < table.size() ? table[v] : qRgb(1, 2, 3);
    }
}

Bmp ReadBmp(const std::string& path) {
    Bmp bmp;
    bmp.bytes = ReadFile(path);
    // Too short for both headers: the result goes back with ok still false.
    if (bmp.bytes.size() < sizeof bmp.file + sizeof bmp.info)
        return bmp;
    std::memcpy(&bmp.file, bmp.bytes.data(), sizeof bmp.file);
    std::memcpy(&bmp.info, bmp.bytes.data() + sizeof bmp.file, sizeof bmp.info);
    const std::size_t tableAt = sizeof bmp.file + sizeof bmp.info;
    const int bits = bmp.info.biBitCount;
    if (bits <= 8) {
        for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
            RGBQUAD q{};
            // An entry that would reach past bfOffBits is not part of the table and stays black,
            // so the table has 2^bits entries however many the file stores.
            if (tableAt + 4 * (i + 1) <= bmp.file.bfOffBits)
                std::memcpy(&q, bmp.bytes.data() + tableAt + 4 * i, sizeof q);
            bmp.table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    } else if (bmp.info.biCompression == BI_BITFIELDS) {
        // The three masks follow directly after the info header, where a table would otherwise
        // begin.
        std::memcpy(bmp.masks, bmp.bytes.data() + tableAt, sizeof bmp.masks);
    } else if (bits == 16) {
        // Without masks in the file, 16 bits mean five for each channel with the top bit unused.
        bmp.masks[0] = 0x7C00, bmp.masks[1] = 0x03E0, bmp.masks[2] = 0x001F;
    } else {
        bmp.masks[0] = 0xFF0000, bmp.masks[1] = 0xFF00, bmp.masks[2] = 0xFF;
    }
    // A negative height would turn into a huge unsigned number, so it counts as 0 here and is
    // refused by the test of ok below.
    const std::size_t pixels = dib::DibStride(static_cast<std::size_t>(bmp.Width()), bits) *
                               static_cast<std::size_t>(std::max(bmp.Height(), 0));
    bmp.ok = bmp.file.bfType == kBmpFileType && bmp.Height() > 0 &&
             bmp.file.bfOffBits + pixels <= bmp.bytes.size();
    return bmp;
}

} // namespace orvella::test
