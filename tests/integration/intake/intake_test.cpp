// The page intake of the application, run in this process on jobs printed
// to the virtual printer: blank pages, the driver's layout, the command-line
// page, auto-save mode and the append of a later job.
#include "platform/profile/profile.h"
#include "tests/integration/intake/intake_fixture.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/core/pellix_app.h"
#include "viewer/core/settings_location.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Runs the intake on a CPellixApp inside the test. Names() lists the page files and composed
// sheets the intake knows, EntryFiles() only what the page list shows, so the two differ once
// several pages share a sheet.
class AppIntakeTest : public IntakeTest {
  protected:
    void SetUp() override {
        IntakeTest::SetUp();
        std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s",
                      (m_root / "option.ini").c_str());
        std::filesystem::create_directories(m_work);
        m_app.m_strWorkFolder = m_work;
    }
    void TearDown() override { m_app.ClearPageEntries(); }
    std::vector<std::string> EntryFiles() const {
        std::vector<std::string> files;
        for (const PageEntry& e : *m_app.m_nGlobalEnhMetaAry)
            files.push_back(e.fileName);
        return files;
    }
    const std::vector<std::string>& Names() const { return *m_app.m_nGlobalEMFFileNameArray; }
    // A null value deletes the key, which the blank page test uses to start without a setting.
    void Set(const char* section, const char* key, const char* value) {
        WritePrivateProfileStringA(section, key, value, g_szOptionIniPath);
    }

    const std::string m_work = m_root / "work";
    CPellixApp m_app;
};

TEST_F(AppIntakeTest, FivePagesFourToASheetReversedLeaveTwoSheetsStartingWithTheLastPage) {
    const std::vector<std::string> pages = InkedPages(5);
    ASSERT_TRUE(Print({"--pages-per-sheet", "4", "--reverse"}, pages));
    m_app.LoadSpooledPages(TRUE);
    // Five page files and two composed sheets make seven names. Reversed, page 4 leads at index 0
    // and page 0 comes last at index 4. A sheet is named after its first page's file and that
    // page's index in this list: 000010004_0 holds pages 4 to 1, 000010000_4 holds page 0.
    ASSERT_EQ(Names().size(), 7u);
    EXPECT_EQ(Names()[0], PageFile(m_work, 1, 4));
    EXPECT_EQ(Names()[4], PageFile(m_work, 1, 0));
    const std::vector<std::string> sheets{m_work + "/000010004_0.emf", m_work + "/000010000_4.emf"};
    EXPECT_EQ(EntryFiles(), sheets);
    EXPECT_FALSE(m_app.m_bLandscapePages);
    // The first cell of the first sheet shows the last page.
    const QImage sheet = RenderFile(sheets[0], 620, 877);
    // A quarter of the 620 x 877 rendering, the top left cell of four.
    const QRect cell(0, 0, 310, 438);
    EXPECT_LT(RegionDifference(sheet, cell, RenderFile(pages[4], 310, 438)), 6.0);
}

TEST_F(AppIntakeTest, BlankPagesAreDroppedUnlessTheTestIsOff) {
    struct Case {
        const char* check;
        size_t pages;
        const char* written;
    };
    // Without the key the test for blank pages is on and the intake writes 1 back; an explicit 0
    // keeps all three pages and stays 0.
    const Case cases[] = {{nullptr, 2, "1"}, {"0", 3, "0"}};
    for (const Case& c : cases) {
        Set("Marrowin", "bCheckBlankEMF", c.check);
        std::vector<std::string> pages = InkedPages(2);
        // Placed in the middle, the blank page is number 1 of its job, the file looked for below.
        pages.insert(pages.begin() + 1, EmptyPage("empty.emf"));
        ASSERT_TRUE(Print({"--pages-per-sheet", "1"}, pages));
        m_app.LoadSpooledPages(TRUE);
        EXPECT_EQ(Names().size(), c.pages);
        EXPECT_EQ(m_app.m_nGlobalEnhMetaAry->size(), c.pages);
        char key[8] = {};
        GetPrivateProfileStringA("Marrowin", "bCheckBlankEMF", "", key, sizeof key,
                                 g_szOptionIniPath);
        EXPECT_STREQ(key, c.written);
        // The dropped page's file stays in the work folder until the next fresh start.
        if (c.pages == 2) {
            EXPECT_EQ(std::find(Names().begin(), Names().end(), PageFile(m_work, 1, 1)),
                      Names().end());
            EXPECT_TRUE(std::filesystem::exists(PageFile(m_work, 1, 1)));
        }
    }
}

TEST_F(AppIntakeTest, AJobOfBlankPagesLeavesBothListsEmpty) {
    ASSERT_TRUE(Print({}, {EmptyPage("a.emf"), EmptyPage("b.emf")}));
    m_app.LoadSpooledPages(TRUE);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(m_app.m_nGlobalEnhMetaAry->empty());
}

TEST_F(AppIntakeTest, AFileNamedOnTheCommandLineIsShownOnlyWithNothingPending) {
    // The page is blank and still shown, so the blank page test does not reach a file named by
    // hand.
    const std::string byHand = EmptyPage("by_hand.emf");
    m_app.m_arguments = {byHand};
    m_app.LoadSpooledPages(TRUE);
    EXPECT_EQ(Names(), std::vector<std::string>{byHand});
    EXPECT_EQ(EntryFiles(), std::vector<std::string>{byHand});

    // m_arguments still names the first file, but a pending job takes precedence and replaces it
    // in the list.
    ASSERT_TRUE(Print({}, InkedPages(1)));
    m_app.LoadSpooledPages(TRUE);
    EXPECT_EQ(EntryFiles(), std::vector<std::string>{PageFile(m_work, 1, 0)});
}

TEST_F(AppIntakeTest, AutoSaveModeLoadsNoEntries) {
    Set("AutoSave", "IsAutoSave", "1");
    ASSERT_TRUE(Print({"--pages-per-sheet", "2"}, InkedPages(3)));
    m_app.LoadSpooledPages(TRUE);
    EXPECT_EQ(Names().size(), 5u); // three pages, two sheets
    EXPECT_TRUE(m_app.m_nGlobalEnhMetaAry->empty());
}

TEST_F(AppIntakeTest, ALaterJobIsAppendedBehindTheEditedPages) {
    ASSERT_TRUE(Print({"--pages-per-sheet", "1"}, InkedPages(3, "first")));
    m_app.LoadSpooledPages(TRUE);
    ASSERT_EQ(m_app.m_nGlobalEnhMetaAry->size(), 3u);
    // Removing a page takes its entry only; its name stays, so the next job's names still begin at
    // index 3.
    m_app.RemovePage(1);

    ASSERT_TRUE(Print({"--pages-per-sheet", "4"}, InkedPages(5, "second")));
    // FALSE appends instead of starting afresh. The names grow from 3 by five pages and two sheets
    // to 10, and the new sheets carry the indexes 3 and 7 of their first pages in the whole list.
    // Only sheets become entries, behind pages 0 and 2 of the first job.
    m_app.LoadSpooledPages(FALSE);
    ASSERT_EQ(Names().size(), 10u);
    EXPECT_EQ(Names()[3], PageFile(m_work, 2, 0));
    EXPECT_EQ(EntryFiles(),
              (std::vector<std::string>{PageFile(m_work, 1, 0), PageFile(m_work, 1, 2),
                                        m_work + "/000020000_3.emf", m_work + "/000020004_7.emf"}));
}

TEST_F(AppIntakeTest, MostlyLandscapePagesSetTheFlag) {
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(m_root / ("wide" + std::to_string(i) + ".emf"));
        // Two of the three pages are landscape, enough for a majority without all of them
        // agreeing.
        RecordMarkedPage(pages.back(), i, i < 2 ? kA4Landscape : kA4Portrait);
    }
    ASSERT_TRUE(Print({}, pages));
    m_app.LoadSpooledPages(TRUE);
    ASSERT_EQ(m_app.m_nGlobalEnhMetaAry->size(), 3u);
    EXPECT_TRUE(m_app.m_bLandscapePages);
}

} // namespace
} // namespace orvella::test
