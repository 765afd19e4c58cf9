// Loading pages as entries, and the page list's editing operations.
#include "platform/kernel/last_error.h"
#include "platform/user/message_box_recorder.h"
#include "tests/support/temp_root.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/res/strings.h"
#include "viewer/spool/page_entries.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Entries hold open metafile handles. Those in m_entries are closed by TearDown; a test that loads
// into a local entry has to delete the handle itself.
class PageEntriesTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterViewerStrings(); }
    // The mark is the same on each page, as these tests look at names, sizes and handles. Using a
    // name again overwrites the file.
    std::string Page(const std::string& name, const RECT& frame = kA4Portrait) {
        const std::string path = m_root / name;
        RecordMarkedPage(path, 0, frame);
        return path;
    }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const PageEntry& e : m_entries)
            names.push_back(e.fileName);
        return names;
    }
    void TearDown() override { ClosePageEntries(m_entries); }

    TempRoot m_root;
    std::vector<PageEntry> m_entries;
    MessageBoxRecorder m_boxes;
    const std::string m_blank = std::string(ORVELLA_PROGRAM_DIR) + "/blank.emf";
};

// Each axis is scaled by its own ratio and rounded to the nearest pixel: 210 mm across is 210 *
// 1920 / 508 = 793.7, so 794, but 210 mm down is 210 * 1080 / 286 = 793.0, so 793. The frame's
// position does not count: 1000 to 1100 is 1 mm, 3.8 pixels, thus 4.
TEST_F(PageEntriesTest, SizeIsTheFrameInPixelsOfTheDesktop) {
    struct Case {
        RECT frame;
        int width;
        int height;
    };
    // The virtual desktop: 1920 x 1080 pixels, 508 x 286 mm.
    const Case cases[] = {{kA4Portrait, 794, 1122},
                          {kA4Landscape, 1123, 793},
                          {{1000, 2000, 1100, 2100}, 4, 4},
                          {{0, 0, 40, 40}, 2, 2}};
    for (const Case& c : cases) {
        PageEntry entry;
        ASSERT_TRUE(LoadPageEntry(Page("page.emf", c.frame), entry));
        EXPECT_EQ(entry.width, c.width) << c.frame.right;
        EXPECT_EQ(entry.height, c.height) << c.frame.right;
        EXPECT_NE(entry.metafile, nullptr);
        DeleteEnhMetaFile(entry.metafile);
    }
}

TEST_F(PageEntriesTest, FilesThatAreNoPageGiveNoEntry) {
    const std::string page = Page("page.emf");
    const std::string bytes = ReadFile(page);
    WriteFile(m_root / "text.emf", "not a metafile at all, but long enough to hold a header....."
                                   "........................................................");
    // Forty bytes end the file in the middle of its header.
    WriteFile(m_root / "short.emf", bytes.substr(0, 40));
    // A header whose frame is empty.
    std::string empty = bytes;
    // Bytes 24 to 39 are the four numbers of rclFrame. The rest of the file stays intact, so the
    // empty frame alone makes the load fail.
    std::fill(empty.begin() + 24, empty.begin() + 40, '\0');
    WriteFile(m_root / "empty_frame.emf", empty);
    for (const char* name : {"missing.emf", "text.emf", "short.emf", "empty_frame.emf"}) {
        PageEntry entry;
        EXPECT_FALSE(LoadPageEntry(m_root / name, entry)) << name;
        // A failed load leaves no handle behind, so there is nothing to close.
        EXPECT_EQ(entry.metafile, nullptr) << name;
    }
}

// The result is the size of the whole list, not the number added. -5 is raised to 0 and the
// missing file skipped, so a and b make three; 99 is cut to 4, which adds b and c again for five;
// the range from 3 to 2 is empty.
TEST_F(PageEntriesTest, LoadingKeepsTheRangeInsideTheListAndAppends) {
    const std::vector<std::string> names{Page("a.emf"), m_root / "missing.emf", Page("b.emf"),
                                         Page("c.emf")};
    EXPECT_EQ(LoadPageEntries(names, 3, 4, m_entries), 1);
    EXPECT_EQ(LoadPageEntries(names, -5, 3, m_entries), 3);
    EXPECT_EQ(LoadPageEntries(names, 2, 99, m_entries), 5);
    EXPECT_EQ(LoadPageEntries(names, 3, 2, m_entries), 5);
    EXPECT_EQ(FileNames(),
              (std::vector<std::string>{names[3], names[0], names[2], names[2], names[3]}));
}

TEST_F(PageEntriesTest, RemovingClosesTheEntryAndIgnoresIndicesOutside) {
    const std::vector<std::string> names{Page("a.emf"), Page("b.emf"), Page("c.emf")};
    LoadPageEntries(names, 0, 3, m_entries);
    // The handle is copied first, as its entry is gone after the removal. A header query on it
    // that returns 0 then shows that it was closed.
    HENHMETAFILE removed = m_entries[1].metafile;
    EXPECT_FALSE(RemovePageEntry(m_entries, -1));
    EXPECT_FALSE(RemovePageEntry(m_entries, 3));
    EXPECT_TRUE(RemovePageEntry(m_entries, 1));
    EXPECT_EQ(FileNames(), (std::vector<std::string>{names[0], names[2]}));
    ENHMETAHEADER header;
    EXPECT_EQ(GetEnhMetaFileHeader(removed, sizeof header, &header), 0u);
    EXPECT_NE(GetEnhMetaFileHeader(m_entries[1].metafile, sizeof header, &header), 0u);
}

// The order of the cases matters: 3 is outside only while the list holds two entries. After that,
// 2 equals the size and appends, and 0 inserts in front.
TEST_F(PageEntriesTest, BlankPageGoesBeforeTheIndexOrAtTheEnd) {
    const std::vector<std::string> names{Page("a.emf"), Page("b.emf")};
    LoadPageEntries(names, 0, 2, m_entries);
    struct Case {
        int index;
        BOOL inserted;
    };
    for (Case c : {Case{-1, FALSE}, Case{3, FALSE}, Case{2, TRUE}, Case{0, TRUE}})
        EXPECT_EQ(InsertBlankPageEntry(m_entries, c.index, m_blank), c.inserted) << c.index;
    EXPECT_EQ(FileNames(), (std::vector<std::string>{m_blank, names[0], names[1], m_blank}));
    EXPECT_EQ(m_entries[0].width, 794);
    // Both blank entries come from one file but have their own handles, so closing one leaves the
    // other usable.
    EXPECT_NE(m_entries[0].metafile, m_entries[3].metafile);
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(PageEntriesTest, MissingBlankPageFileIsReportedAndNothingIsInserted) {
    EXPECT_FALSE(InsertBlankPageEntry(m_entries, 0, m_root / "blank.emf"));
    EXPECT_TRUE(m_entries.empty());
    ASSERT_EQ(m_boxes.calls().size(), 1u);
    EXPECT_EQ(m_boxes.calls()[0].text, "Load blank EMF file failed.");
    // The mask leaves the set of buttons and drops the icon bits.
    EXPECT_EQ(m_boxes.calls()[0].type & MB_TYPEMASK, MB_OK);
}

// Landscape entries must outnumber the rest, and squares count among the rest. In the last case
// two of four are wider than high, a tie, so the result is FALSE; with the square left out it
// would be two against one.
TEST_F(PageEntriesTest, LandscapeWhenMoreEntriesAreWiderThanHigh) {
    struct Case {
        std::vector<std::pair<int, int>> sizes;
        BOOL landscape;
    };
    const Case cases[] = {{{}, FALSE},
                          {{{3, 2}}, TRUE},
                          {{{2, 2}}, FALSE},
                          {{{3, 2}, {2, 3}}, FALSE},
                          {{{3, 2}, {2, 3}, {5, 1}}, TRUE},
                          {{{3, 2}, {3, 3}, {5, 1}, {1, 5}}, FALSE}};
    for (const Case& c : cases) {
        std::vector<PageEntry> entries;
        for (auto [w, h] : c.sizes)
            entries.push_back({"p", nullptr, w, h});
        EXPECT_EQ(MostPagesLandscape(entries), c.landscape) << c.sizes.size();
    }
}

} // namespace
} // namespace orvella::test
