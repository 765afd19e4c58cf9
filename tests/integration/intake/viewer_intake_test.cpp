// The intake of the viewer program as the printer's user sees it: a job
// printed with orvella-print, then Orvella started; a second start while it
// runs hands the next job over. The page list is read from the log.
#include "tests/integration/intake/intake_fixture.h"
#include "tests/support/viewer_install.h"
#include "tests/unit/page_list/pages.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace orvella::test {
namespace {

using namespace std::chrono_literals;

struct PageListSizes {
    int names = -1;
    int entries = -1;
};

// The sizes the last intake logged, once it has logged them.
PageListSizes LastIntake(const std::string& log) {
    PageListSizes sizes;
    static const std::regex names(",m_nGlobalEMFFileNameArray\\.size\\(\\) = (\\d+)\n"
                                  ".*,m_nGlobalEnhMetaAry\\.size\\(\\) = (\\d+)\n");
    for (std::sregex_iterator it(log.begin(), log.end(), names), end; it != end; ++it) {
        sizes.names = std::stoi((*it)[1]);
        sizes.entries = std::stoi((*it)[2]);
    }
    return sizes;
}

class ViewerIntakeTest : public IntakeTest {
  protected:
    // The printer goes into the viewer's root, the one in effect now.
    void SetUp() override {
        IntakeTest::SetUp();
        m_viewer.SetLogSwitch("Yes");
    }
    // Starts the viewer and waits until its intake has logged the page list.
    std::unique_ptr<ChildProcess> StartViewer() {
        auto viewer = m_viewer.Start();
        EXPECT_TRUE(WaitUntil([&] { return LastIntake(m_viewer.ReadLog()).entries >= 0; }, 30s))
            << m_viewer.ReadLog();
        return viewer;
    }
    void Stop(ChildProcess& viewer) {
        viewer.Signal(SIGTERM);
        EXPECT_EQ(viewer.Wait(), 0);
    }
    std::string Work() const { return m_viewer.programFolder() + "/work"; }
    // A job of an inked, a blank and an inked page, one to a sheet, taken in
    // by a viewer that then ends.
    PageListSizes IntakeOfThreeWithABlank() {
        std::vector<std::string> pages = InkedPages(2);
        pages.insert(pages.begin() + 1, EmptyPage("empty.emf"));
        EXPECT_TRUE(Print({"--pages-per-sheet", "1"}, pages));
        auto viewer = StartViewer();
        PageListSizes sizes = LastIntake(m_viewer.ReadLog());
        Stop(*viewer);
        return sizes;
    }

    ViewerInstall m_viewer;
};

TEST_F(ViewerIntakeTest, FourToASheetReversedLeavesTwoSheetsStartingWithTheLastPage) {
    const std::vector<std::string> pages = InkedPages(5);
    ASSERT_TRUE(Print({"--pages-per-sheet", "4", "--reverse"}, pages));
    auto viewer = StartViewer();
    PageListSizes sizes = LastIntake(m_viewer.ReadLog());
    EXPECT_EQ(sizes.names, 7);
    EXPECT_EQ(sizes.entries, 2);
    const std::string first = Work() + "/000010004_0.emf";
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(Work() + "/000010000_4.emf"));
    const QImage sheet = RenderFile(first, 620, 877);
    EXPECT_LT(RegionDifference(sheet, QRect(0, 0, 310, 438), RenderFile(pages[4], 310, 438)), 6.0);
    Stop(*viewer);
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST_F(ViewerIntakeTest, BlankPageAmongThreeIsDropped) {
    PageListSizes sizes = IntakeOfThreeWithABlank();
    EXPECT_EQ(sizes.names, 2);
    EXPECT_EQ(sizes.entries, 2);
    EXPECT_NE(ReadFile(m_viewer.programFolder() + "/option.ini").find("bCheckBlankEMF=1"),
              std::string::npos);
}

TEST_F(ViewerIntakeTest, BlankPageStaysWhenTheTestIsOff) {
    WriteFile(m_viewer.programFolder() + "/option.ini", "[Marrowin]\nbCheckBlankEMF=0\n");
    PageListSizes sizes = IntakeOfThreeWithABlank();
    EXPECT_EQ(sizes.names, 3);
    EXPECT_EQ(sizes.entries, 3);
}

TEST_F(ViewerIntakeTest, AJobOfBlankPagesEndsTheViewer) {
    ASSERT_TRUE(Print({}, {EmptyPage("a.emf"), EmptyPage("b.emf")}));
    auto viewer = m_viewer.Start();
    EXPECT_EQ(viewer->Wait(), 0);
    PageListSizes sizes = LastIntake(m_viewer.ReadLog());
    EXPECT_EQ(sizes.names, 0);
    EXPECT_EQ(sizes.entries, 0);
}

TEST_F(ViewerIntakeTest, SecondStartAppendsItsJobBehindThePagesShown) {
    ASSERT_TRUE(Print({"--pages-per-sheet", "1"}, InkedPages(2, "first")));
    auto viewer = StartViewer();
    EXPECT_EQ(LastIntake(m_viewer.ReadLog()).entries, 2);

    ASSERT_TRUE(Print({"--pages-per-sheet", "4"}, InkedPages(5, "second")));
    auto second = m_viewer.Start();
    EXPECT_EQ(second->Wait(), 0);
    // The second copy began a new log; the first copy's append intake wrote
    // into it before the hand-over returned.
    PageListSizes sizes = LastIntake(m_viewer.ReadLog());
    EXPECT_EQ(sizes.names, 9) << m_viewer.ReadLog();
    EXPECT_EQ(sizes.entries, 4);
    EXPECT_TRUE(std::filesystem::exists(Work() + "/000020000_2.emf"));
    EXPECT_TRUE(std::filesystem::exists(Work() + "/000020004_6.emf"));
    EXPECT_TRUE(viewer->Running());
    Stop(*viewer);
}

TEST_F(ViewerIntakeTest, HiddenAutoSaveCopyTakesAHandedOverJobAsFileNamesOnly) {
    // No output file: the export never starts and the hidden copy keeps running.
    WriteFile(m_viewer.programFolder() + "/option.ini", "[AutoSave]\nIsAutoSave=7\n");
    ASSERT_TRUE(Print({"--pages-per-sheet", "1"}, InkedPages(2, "first")));
    auto viewer = m_viewer.Start();
    // Start-up has ended once its last position line follows the intake's
    // lines (the first position line goes with the old log).
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string log = m_viewer.ReadLog();
            const size_t intake = log.rfind("m_nGlobalEnhMetaAry.size() = ");
            return intake != std::string::npos &&
                   log.find("pellix_app.cpp:", intake) != std::string::npos;
        },
        30s))
        << m_viewer.ReadLog();
    PageListSizes sizes = LastIntake(m_viewer.ReadLog());
    EXPECT_EQ(sizes.names, 2);
    EXPECT_EQ(sizes.entries, 0);
    const std::string settings = ReadFile(m_viewer.programFolder() + "/option.ini");
    EXPECT_NE(settings.find("IsAutoSave=1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("OutputFile=\n"), std::string::npos) << settings;

    ASSERT_TRUE(Print({"--pages-per-sheet", "1"}, InkedPages(3, "second")));
    auto second = m_viewer.Start();
    EXPECT_EQ(second->Wait(), 0);
    sizes = LastIntake(m_viewer.ReadLog());
    EXPECT_EQ(sizes.names, 5) << m_viewer.ReadLog();
    EXPECT_EQ(sizes.entries, 0);
    EXPECT_TRUE(viewer->Running());
    Stop(*viewer);
}

} // namespace
} // namespace orvella::test
