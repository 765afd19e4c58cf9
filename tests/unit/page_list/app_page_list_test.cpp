// The application's page operations: the landscape flag and the view's
// re-layout when it changes.
#include "tests/support/temp_root.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/core/pellix_app.h"
#include "viewer/spool/blank_page.h"
#include "viewer/spool/reapply_hook.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Holds an application object with its page files in a temporary root, and counts how often the
// view is asked to lay out its pages again.
class AppPageListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetReapplyPagesPerSheetHook([this] { ++m_reapplied; });
    }
    void TearDown() override {
        // The hook refers to this fixture, so it is removed before the pages are cleared and the
        // fixture goes.
        SetReapplyPagesPerSheetHook({});
        m_app.ClearPageEntries();
    }
    // Records one metafile for each frame and then loads them as pages. The array's size numbers
    // the files, so the first is p0.emf.
    void Load(const std::vector<RECT>& frames) {
        for (const RECT& frame : frames) {
            m_app.m_nGlobalEMFFileNameArray->push_back(
                m_root / ("p" + std::to_string(m_app.m_nGlobalEMFFileNameArray->size()) + ".emf"));
            RecordMarkedPage(m_app.m_nGlobalEMFFileNameArray->back(), 0, frame);
        }
        m_app.LoadPageEntries(0, static_cast<int>(frames.size()));
    }
    TempRoot m_root;
    CPellixApp m_app;
    int m_reapplied = 0;
};

TEST_F(AppPageListTest, RemovingTheOnlyLandscapePageReappliesTheLayout) {
    Load({kA4Landscape});
    EXPECT_TRUE(m_app.UpdateLandscapePages());
    EXPECT_TRUE(m_app.m_bLandscapePages);
    EXPECT_EQ(m_reapplied, 1);
    // The flag already agrees with the pages, so a second call reports no change and asks for no
    // new layout.
    EXPECT_FALSE(m_app.UpdateLandscapePages());
    EXPECT_EQ(m_reapplied, 1);

    // With one page, index 1 is out of range and must change nothing.
    m_app.RemovePage(1);
    EXPECT_EQ(m_reapplied, 1);
    m_app.RemovePage(0);
    EXPECT_TRUE(m_app.m_nGlobalEnhMetaAry->empty());
    EXPECT_FALSE(m_app.m_bLandscapePages);
    EXPECT_EQ(m_reapplied, 2);
}

TEST_F(AppPageListTest, WithoutAViewTheFlagStillFollowsThePages) {
    SetReapplyPagesPerSheetHook({});
    Load({kA4Landscape, kA4Landscape, kA4Portrait});
    // The result is false although the flag turns, because without a hook no layout was applied.
    EXPECT_FALSE(m_app.UpdateLandscapePages());
    EXPECT_TRUE(m_app.m_bLandscapePages);
    // Two landscape pages of three set the flag. One of two is no majority, so it clears.
    m_app.RemovePage(0);
    EXPECT_FALSE(m_app.m_bLandscapePages);
    EXPECT_EQ(m_reapplied, 0);
}

TEST_F(AppPageListTest, InsertingTheBlankPageLeavesTheFlagAlone) {
    Load({kA4Landscape});
    m_app.UpdateLandscapePages();
    m_app.InsertBlankPage(0);
    ASSERT_EQ(m_app.m_nGlobalEnhMetaAry->size(), 2u);
    EXPECT_EQ((*m_app.m_nGlobalEnhMetaAry)[0].fileName, BlankPageFile());
    // One landscape page of two: recomputed, the flag would turn.
    EXPECT_TRUE(m_app.m_bLandscapePages);
    EXPECT_EQ(m_reapplied, 1);
}

} // namespace
} // namespace orvella::test
