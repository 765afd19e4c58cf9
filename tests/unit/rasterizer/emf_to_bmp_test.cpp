// EMF2BMP from the page file to the method: refusals with their log lines,
// the lines of a conversion, the method setting and the pixel size.
#include "tests/unit/rasterizer/raster_test.h"

#include "platform/gdi/emf_records.h"
#include "viewer/core/debug_log.h"
#include "viewer/export/rasterizer.h"

#include <cstring>
#include <regex>
#include <sys/stat.h>

namespace {

using orvella::test::RasterTest;
using orvella::test::ReadBmp;
using orvella::test::WriteFile;

// A stat that fails for whatever cause counts as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Position lines ("file.cpp:123", alone or before more) read as "POS".
std::vector<std::string> Normalised(const std::vector<std::string>& lines) {
    // The pattern needs an absolute path at the start of the line, so the opening line stays whole
    // although it contains paths. Text after the number is kept: "/a/b.cpp:12,width=100" becomes
    // "POS,width=100".
    static const std::regex position(R"(^/\S+\.cpp:\d+)");
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(std::regex_replace(line, position, "POS"));
    return out;
}

// The first bytes of a header record, with the fields EMF2BMP reads.
std::string HeaderBytes(DWORD type, RECTL frame, DWORD signature, DWORD recordSize) {
    ENHMETAHEADER h{};
    h.iType = type;
    h.nSize = recordSize;
    h.rclFrame = frame;
    h.dSignature = signature;
    h.nVersion = ENHMETA_VERSION;
    h.nBytes = sizeof h;
    h.nRecords = 2;
    h.szlDevice = {1920, 1080};
    h.szlMillimeters = {508, 286};
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

class EmfToBmp : public RasterTest {
  protected:
    // The three zeros at the end give no pixel size, so it follows from the frame and dpi. The
    // method is passed in, which keeps the stored setting out of these tests.
    int Convert(const std::string& source, int method, float dpi = 100) {
        return orvella::raster::ConvertEmfToBmp(
            {source.c_str(), out.c_str(), 24, dpi, dpi, 0, 0, 0, 0}, method);
    }
    const std::string out = root / "out.bmp";
};

TEST_F(EmfToBmp, RefusalsLogTheirLineAndWriteNothing) {
    // Frames are in hundredths of a millimetre, so 2540 is one inch.
    const RECTL inch{0, 0, 2540, 2540};
    const std::string bad = root / "bad.emf";
    const std::string wrongHeader = "[Error] '" + bad + "' file contain a wrong ENHMETAHEADER.";
    // The signature takes bytes 40 to 43 of the header, counted from 0, so a file of 43 bytes
    // lacks its last byte. The frames {10, 0, 10, 2540} and {0, 2540, 2540, 0} have a width of 0
    // and a height of -2540. The record claiming 4096 bytes gets past those checks and is refused
    // when the metafile is opened, with error 13, ERROR_INVALID_DATA.
    struct Case {
        const char* name;
        std::string bytes; // written to bad.emf first unless empty
        std::string source;
        std::string line; // the last line logged; empty: the opening line alone
    } cases[] = {
        {"no source", "", "", ""},
        {"missing", "", root / "none.emf", "[Error] Can't open '" + root / "none.emf" + "' file."},
        {"a folder", "", root.path(), "[Error] Can't open '" + root.path() + "' file."},
        {"short", "EMF", bad, wrongHeader},
        {"43 bytes", HeaderBytes(EMR_HEADER, inch, ENHMETA_SIGNATURE, 108).substr(0, 43), bad,
         wrongHeader},
        {"not a header record", HeaderBytes(EMR_POLYGON, inch, ENHMETA_SIGNATURE, 108), bad,
         wrongHeader},
        {"no signature", HeaderBytes(EMR_HEADER, inch, 0, 108), bad, wrongHeader},
        {"empty frame", HeaderBytes(EMR_HEADER, {10, 0, 10, 2540}, ENHMETA_SIGNATURE, 108), bad,
         "[Error] rect.right <= 0 || rect.bottom <= 0."},
        {"inverted frame", HeaderBytes(EMR_HEADER, {0, 2540, 2540, 0}, ENHMETA_SIGNATURE, 108), bad,
         "[Error] rect.right <= 0 || rect.bottom <= 0."},
        {"cut-off header record", HeaderBytes(EMR_HEADER, inch, ENHMETA_SIGNATURE, 4096), bad,
         "[Error] GetEnhMetaFile(" + bad + ") = NULL,GetLastError()=13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the log makes front() below the opening line of this case and not of an earlier
        // one.
        DeleteDebugLog();
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFile(bad, c.bytes));
        }
        EXPECT_EQ(Convert(c.source, 0), 0);
        EXPECT_FALSE(Exists(out));
        std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty());
        // The opening line comes before the checks, so even an empty source gets it.
        EXPECT_EQ(lines.front(), "EMF2BMP: " + c.source + " ==> " + out +
                                     ", nBitsPerPixel=24,m_fxdpi=100.000000,m_fydpi=100.000000,"
                                     "m_bIsGrayscale=0");
        // A log of one line counts as an empty last line. A case that expects an error thus fails
        // if none was logged, and the case that expects none fails if a second line follows.
        EXPECT_EQ(lines.size() == 1 ? std::string() : lines.back(), c.line);
    }
}

// The page is good, so the refusal comes from the destination alone. An empty and a null
// destination log the same text, and as the log is not cleared in between, it holds both lines and
// nothing else.
TEST_F(EmfToBmp, NoDestinationLogsTheOpeningLineAlone) {
    const std::string page = QuadrantPage();
    EXPECT_EQ(orvella::raster::ConvertEmfToBmp({page.c_str(), "", 0, 0, 0, 0, 0, 0, 0}, 0), 0);
    EXPECT_EQ(EMF2BMP(page.c_str(), nullptr, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"EMF2BMP: " + page +
                                                        " ==> , nBitsPerPixel=0,m_fxdpi=0.000000,"
                                                        "m_fydpi=0.000000,m_bIsGrayscale=0",
                                                    "EMF2BMP: " + page +
                                                        " ==> , nBitsPerPixel=0,m_fxdpi=0.000000,"
                                                        "m_fydpi=0.000000,m_bIsGrayscale=0"}));
}

TEST_F(EmfToBmp, LinesOfAConversionByEitherMethod) {
    const std::string page = QuadrantPage();
    const std::string opening = "EMF2BMP: " + page + " ==> " + out +
                                ", nBitsPerPixel=24,m_fxdpi=100.000000,m_fydpi=100.000000,"
                                "m_bIsGrayscale=0";
    const std::string success = "[Success] Create '" + out + "'";
    // One inch at 100 dpi gives the width and height of 100. The in-memory method logs five bare
    // positions before the size, the mapped one four.
    const std::vector<std::string> mapped = {
        opening, "POS",   "POS",
        "POS",   "POS",   "POS,width=100,height=100,nBitsPerPixel=24",
        "POS",   success, "POS, iEMF2BMPMethod = 0"};
    const std::vector<std::string> inMemory = {opening,
                                               "POS",
                                               "POS",
                                               "POS",
                                               "POS",
                                               "POS",
                                               "POS,width=100,height=100,nBitsPerPixel=24",
                                               "POS",
                                               success,
                                               "POS, iEMF2BMPMethod = 1"};
    for (int method : {0, 1}) {
        DeleteDebugLog();
        ASSERT_EQ(Convert(page, method), 1);
        EXPECT_EQ(Normalised(LogLines()), method == 0 ? mapped : inMemory);
    }
}

// EMF2BMP takes the method from the setting, 0 if there is none, and stores the one it used. A 7
// is treated as 1 and replaced by it.
TEST_F(EmfToBmp, MethodComesFromTheSettingAndIsWrittenBack) {
    const std::string page = QuadrantPage();
    struct Case {
        const char* stored; // nullptr: no key
        DWORD offBits;      // 56 for the mapped file, 54 for the saved one
        const char* written;
    } cases[] = {{nullptr, 56, "0"}, {"0", 56, "0"}, {"1", 54, "1"}, {"7", 54, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        SetOption("EMF2BMPMethod", "Function", c.stored);
        ASSERT_EQ(EMF2BMP(page.c_str(), out.c_str(), 24, 100, 100, 0, 0, 0, 0), 1);
        // At 24 bits there is no table, so the offset of the pixels tells which method ran.
        EXPECT_EQ(DWORD{ReadBmp(out).file.bfOffBits}, c.offBits);
        EXPECT_EQ(OptionValue("EMF2BMPMethod", "Function"), c.written);
    }
}

TEST_F(EmfToBmp, AGivenMethodLeavesTheSettingAlone) {
    const std::string page = QuadrantPage();
    // With the method passed in, the setting is not created, unlike in a call of EMF2BMP.
    ASSERT_EQ(Convert(page, 1), 1);
    EXPECT_EQ(OptionValue("EMF2BMPMethod", "Function"), "(none)");
}

TEST_F(EmfToBmp, PixelSizeFromResolutionOrScreen) {
    // One inch; the screen model has 96 pixels per inch across, 1080 rows
    // on 286 mm down.
    const std::string page = QuadrantPage();
    // The resolution counts when both values are given; {150, 0} falls back to the screen for both
    // sides. An inch then gives 25.4 * 1920 / 508 = 96 pixels across and 25.4 * 1080 / 286 = 95.9
    // down, which must round up to 96.
    struct Case {
        float xdpi, ydpi;
        int width, height;
    } cases[] = {{100, 100, 100, 100}, {300, 150, 300, 150}, {150, 0, 96, 96}, {0, 0, 96, 96}};
    for (const Case& c : cases) {
        ASSERT_EQ(orvella::raster::ConvertEmfToBmp(
                      {page.c_str(), out.c_str(), 24, c.xdpi, c.ydpi, 0, 0, 0, 0}, 0),
                  1);
        auto bmp = ReadBmp(out);
        EXPECT_EQ(bmp.Width(), c.width) << c.xdpi << " x " << c.ydpi;
        EXPECT_EQ(bmp.Height(), c.height) << c.xdpi << " x " << c.ydpi;
    }
}

} // namespace
