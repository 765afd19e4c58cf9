// Which pages count as blank, the switch that turns the test off, and the
// removal of blank pages from an intake's names.
#include "platform/profile/profile.h"
#include "tests/support/temp_root.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/blank_page.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Gives each test its own option file, so that the stored switch starts out absent.
class BlankPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s",
                      (m_root / "option.ini").c_str());
    }
    // Reads the switch as text. The default "missing" tells an absent key from a stored value.
    std::string Key() {
        char value[16] = {};
        GetPrivateProfileStringA("Marrowin", "bCheckBlankEMF", "missing", value, sizeof value,
                                 g_szOptionIniPath);
        return value;
    }
    // Records a page with the given drawing, opens it and returns the verdict. When recording
    // fails it gives -1, which equals neither TRUE nor FALSE in the comparisons.
    BOOL Blank(const std::function<void(HDC)>& draw, const RECT& frame = kA4Portrait) {
        const std::string path = m_root / "page.emf";
        if (!RecordPage(path, frame, 300, draw))
            return -1;
        HENHMETAFILE page = GetEnhMetaFileA(path.c_str());
        BOOL blank = IsBlankPage(page);
        DeleteEnhMetaFile(page);
        return blank;
    }
    TempRoot m_root;
};

// Fills with a brush of its own, which is deleted once the fill is recorded.
void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

TEST_F(BlankPageTest, PagesThatDrawNothingVisibleAreBlank) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        BOOL blank;
    };
    // The fill of 2480 by 3508 covers the A4 page at 300 dots per inch. The ink starting at x =
    // 3000 therefore lies wholly to the right of it and does not count. One pixel a single step
    // from white is enough to make a page not blank, whichever channel differs.
    const Case cases[] = {
        {"no records", [](HDC) {}, TRUE},
        {"state and objects only",
         [](HDC dc) {
             SetTextColor(dc, RGB(255, 0, 0));
             HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
             SelectObject(dc, pen);
             SaveDC(dc);
             MoveToEx(dc, 10, 10, nullptr);
             RestoreDC(dc, -1);
         },
         TRUE},
        {"white fill over the page",
         [](HDC dc) {
             Fill(dc, {0, 0, 2480, 3508}, RGB(255, 255, 255));
         },
         TRUE},
        {"ink outside the frame only",
         [](HDC dc) {
             Fill(dc, {3000, 100, 3400, 500}, 0);
         },
         TRUE},
        {"one nearly white pixel", [](HDC dc) { SetPixelV(dc, 1200, 1700, RGB(254, 255, 255)); },
         FALSE},
        {"one nearly white pixel, blue", [](HDC dc) { SetPixelV(dc, 7, 3500, RGB(255, 255, 254)); },
         FALSE},
        {"a line at the bottom",
         [](HDC dc) {
             MoveToEx(dc, 100, 3400, nullptr);
             LineTo(dc, 2300, 3400);
         },
         FALSE},
        {"text", [](HDC dc) { TextOutA(dc, 1000, 1000, "x", 1); }, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Blank(c.draw), c.blank) << c.name;
    // The option file had no such key, so the blank test itself must have written the default.
    EXPECT_EQ(Key(), "1");
}

TEST_F(BlankPageTest, NoHandleOrNoSizeIsBlank) {
    EXPECT_TRUE(IsBlankPage(nullptr));
    // Half a pixel wide: nothing to render.
    EXPECT_TRUE(Blank([](HDC dc) { Fill(dc, {0, 0, 10, 10}, 0); }, {0, 0, 20, 29700}));
}

TEST_F(BlankPageTest, SwitchedOffNoPageIsBlankAndTheKeyIsNormalised) {
    struct Case {
        const char* stored;
        BOOL blank;
        const char* written;
    };
    // Zero turns the test off, and another number counts as on and is written back as 1, as the
    // row with 7 shows.
    const Case cases[] = {{"0", FALSE, "0"}, {"7", TRUE, "1"}, {"1", TRUE, "1"}};
    for (const Case& c : cases) {
        WritePrivateProfileStringA("Marrowin", "bCheckBlankEMF", c.stored, g_szOptionIniPath);
        EXPECT_EQ(Blank([](HDC) {}), c.blank) << c.stored;
        EXPECT_EQ(Key(), c.written) << c.stored;
    }
    // A NULL handle is blank before the switch is read.
    WritePrivateProfileStringA("Marrowin", "bCheckBlankEMF", "0", g_szOptionIniPath);
    EXPECT_TRUE(IsBlankPage(nullptr));
}

TEST_F(BlankPageTest, BlankPagesFromTheStartOnAreDroppedAndTheirFilesStay) {
    // Records a page with or without a black square and returns its path.
    auto page = [&](const std::string& name, bool ink) {
        const std::string path = m_root / name;
        RecordPage(path, kA4Portrait, 300, [ink](HDC dc) {
            // Both branches must have type void, so void() stands for drawing nothing.
            ink ? Fill(dc, {100, 100, 200, 200}, 0) : void();
        });
        return path;
    };
    const std::string before = page("before.emf", false);
    const std::string inked1 = page("inked1.emf", true), blank1 = page("blank1.emf", false);
    const std::string blank2 = page("blank2.emf", false), inked2 = page("inked2.emf", true);
    const std::string missing = m_root / "missing.emf";
    std::vector<std::string> names{before, inked1, blank1, missing, blank2, inked2};
    // Starts at index 1, so the blank page at index 0 stays in the list.
    RemoveBlankPages(names, 1);
    // The missing file's name is kept too: a page that cannot be opened is not dropped as blank,
    // although a null handle counts as blank elsewhere. The two blank pages go, and the order of
    // the rest is unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{before, inked1, missing, inked2}));
    // Removal touches the list of names, and the page's file must still have its content.
    EXPECT_FALSE(ReadFile(blank1).empty());
}

TEST_F(BlankPageTest, TheBlankPageFileIsAnEmptyA4PortraitPage) {
    const std::string file = std::string(ORVELLA_PROGRAM_DIR) + "/blank.emf";
    RECT frame = FrameOf(file);
    // Frames are measured in hundredths of a millimetre, so 21000 by 29700 is 210 by 297 mm.
    EXPECT_EQ(frame.right - frame.left, 21000);
    EXPECT_EQ(frame.bottom - frame.top, 29700);
    HENHMETAFILE page = GetEnhMetaFileA(file.c_str());
    // Without this check a file that failed to open would pass the next one, since a null handle
    // counts as blank.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsBlankPage(page));
    DeleteEnhMetaFile(page);
}

} // namespace
} // namespace orvella::test
