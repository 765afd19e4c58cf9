// The driver's reverse order and pages-per-sheet composition, checked by
// rendering the sheets and comparing each cell with its page drawn alone.
#include "platform/user/message_box_recorder.h"
#include "tests/unit/page_list/pages.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "viewer/spool/compose_sheet.h"
#include "viewer/spool/driver_layout.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// Cells are compared after smoothing; a page drawn into its cell differs
// from the page drawn alone by its resampling only.
constexpr double kCellTolerance = 6.0;

// Tests that expect sheets call Install() before Apply; without it the layout finds no printer and
// keeps the plain pages, as the last test shows. The pages are real metafiles recorded under
// m_root, because the composed sheets are rendered and compared with them.
class DriverLayoutTest : public SpoolerTest {
  protected:
    // The index goes into both the file name and the mark drawn on the page, so a page in the
    // wrong cell differs in band colour and height. Index 3 gives 00003.emf. The marks repeat
    // after six pages.
    std::vector<std::string> Pages(int count, const RECT& frame = kA4Portrait) {
        std::vector<std::string> pages;
        for (int i = 0; i < count; ++i) {
            pages.push_back(m_root / ("0000" + std::to_string(i) + ".emf"));
            EXPECT_TRUE(RecordMarkedPage(pages.back(), i, frame));
        }
        return pages;
    }
    // The cell of a rows x columns grid of an image.
    static QRect Cell(const QImage& sheet, int rows, int columns, int row, int column) {
        // Integer division drops leftover pixels: a sheet 877 high in two rows has cells of 438,
        // and its last pixel row belongs to no cell.
        const int w = sheet.width() / columns, h = sheet.height() / rows;
        return QRect(column * w, row * h, w, h);
    }
    // The page drawn alone at the size of the region, compared with it.
    static double Difference(const QImage& sheet, const QRect& region, const std::string& page) {
        return RegionDifference(sheet, region, RenderFile(page, region.width(), region.height()));
    }
    // The share of a column (or row) of pixels that is dark.
    static double DarkShare(const QImage& sheet, int at, bool vertical) {
        const int length = vertical ? sheet.height() : sheet.width();
        int dark = 0;
        for (int k = 0; k < length; ++k) {
            QRgb p = vertical ? sheet.pixel(at, k) : sheet.pixel(k, at);
            dark += qGray(p) < 128;
        }
        return double(dark) / length;
    }
    // Rounding may put a line one pixel to either side of the computed position, so three
    // positions are tried; at must therefore be at least one pixel away from the image's edge.
    // More than 95 percent of the pixels must be dark, which is 834 of 877.
    static bool LineNear(const QImage& sheet, int at, bool vertical) {
        for (int d = -1; d <= 1; ++d)
            if (DarkShare(sheet, at + d, vertical) > 0.95)
                return true;
        return false;
    }
    // The driver's layout applied to names from start on.
    struct Laid {
        std::vector<std::string> names;
        // What the call left behind: the range of the appended sheets if some were made, otherwise
        // the range that was passed in.
        int start;
        int end;
    };
    // The list is taken by value, so the caller's own copy stays as the order to compare with. The
    // range runs from start to the end of the list. True is expected even where no sheets come
    // out, since the pages then remain the range to show.
    static Laid Apply(std::vector<std::string> names, int start, int reverse, int perSheet) {
        Laid laid{std::move(names), start, 0};
        laid.end = static_cast<int>(laid.names.size());
        EXPECT_TRUE(ApplyDriverLayout(laid.names, laid.start, laid.end, reverse, perSheet));
        return laid;
    }
    MessageBoxRecorder m_boxes;
};

// The range is half open and must hold at least one name of the list: with three names, end 4 is
// too far, {2, 2} is empty and {2, 1} runs backwards. Reversing and composing are both asked for,
// so a change by either would show in names, start or end.
TEST_F(DriverLayoutTest, RangesOutsideTheListChangeNothing) {
    struct Case {
        int start, end;
    };
    for (Case c : {Case{-1, 2}, Case{0, -1}, Case{0, 4}, Case{4, 4}, Case{2, 2}, Case{2, 1}}) {
        std::vector<std::string> names{"a", "b", "c"};
        int start = c.start, end = c.end;
        EXPECT_FALSE(ApplyDriverLayout(names, start, end, 1, 4)) << c.start << "," << c.end;
        EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// Counts of 0 and 1 both mean no composition, so nothing is appended and start and end stay. {1,
// 4} turns b, c, d into d, c, b behind the untouched a; {2, 3} holds a single name and still
// succeeds.
TEST_F(DriverLayoutTest, ReverseWithoutCompositionTurnsTheRangeOnly) {
    struct Case {
        int start, end, perSheet;
        std::vector<std::string> result;
    };
    const Case cases[] = {{0, 3, 0, {"c", "b", "a", "d"}},
                          {1, 4, 1, {"a", "d", "c", "b"}},
                          {2, 3, 0, {"a", "b", "c", "d"}}};
    for (const Case& c : cases) {
        std::vector<std::string> names{"a", "b", "c", "d"};
        int start = c.start, end = c.end;
        EXPECT_TRUE(ApplyDriverLayout(names, start, end, 1, c.perSheet));
        EXPECT_EQ(names, c.result);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// The suffix goes in front of the extension. In the last case the only dot is in the directory,
// which must not be taken for an extension, so the suffix lands at the end of the path.
TEST_F(DriverLayoutTest, SheetNamesCarryTheFirstPagesIndex) {
    EXPECT_EQ(SheetPath("/w/000120000.emf", 0), "/w/000120000_0.emf");
    EXPECT_EQ(SheetPath("/w/000120004.emf", 12), "/w/000120004_12.emf");
    EXPECT_EQ(SheetPath("/w.d/page", 3), "/w.d/page_3");
}

// For 2 and 6 the grid follows the orientation: 6 gives three rows of two in portrait and two rows
// of three otherwise. These are also the counts that turn the sheet, whichever the orientation.
// The counts 1, 4, 9 and 16 give square grids and no turn.
TEST_F(DriverLayoutTest, GridsOfTheCounts) {
    struct Case {
        int perSheet;
        bool portrait;
        int rows, columns;
        bool turns;
    };
    const Case cases[] = {{1, true, 1, 1, false},  {2, true, 2, 1, true},   {2, false, 1, 2, true},
                          {4, false, 2, 2, false}, {6, true, 3, 2, true},   {6, false, 2, 3, true},
                          {9, true, 3, 3, false},  {16, false, 4, 4, false}};
    for (const Case& c : cases) {
        SheetGrid grid;
        ASSERT_TRUE(GridForPages(c.perSheet, c.portrait, grid)) << c.perSheet;
        EXPECT_EQ(grid.rows, c.rows) << c.perSheet;
        EXPECT_EQ(grid.columns, c.columns) << c.perSheet;
        EXPECT_EQ(TurnsSheet(c.perSheet), c.turns) << c.perSheet;
    }
    SheetGrid grid;
    // For a count without a grid ApplyDriverLayout falls back to the single pages, which the last
    // test checks with 3.
    for (int count : {0, 3, 5, 8, 32})
        EXPECT_FALSE(GridForPages(count, true, grid)) << count;
}

// Five pages at four to a sheet need two sheets. They are appended behind the pages, which stay in
// the list, and the range moves on to them: start 5, end 7.
TEST_F(DriverLayoutTest, FivePagesFourToASheetGiveTwoSheetsWithGridLines) {
    Install();
    const std::vector<std::string> pages = Pages(5);
    const Laid laid = Apply(pages, 0, 0, 4);
    EXPECT_EQ(laid.start, 5);
    EXPECT_EQ(laid.end, 7);
    ASSERT_EQ(laid.names.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(laid.names.begin(), laid.names.begin() + 5), pages);
    EXPECT_EQ(laid.names[5], m_root / "00000_0.emf");
    EXPECT_EQ(laid.names[6], m_root / "00004_4.emf");

    const QImage first = RenderFile(laid.names[5], 620, 877);
    const QImage second = RenderFile(laid.names[6], 620, 877);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Cells fill row by row: k = 2 is row 1, column 0.
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(Difference(first, Cell(first, 2, 2, k / 2, k % 2), pages[k]), kCellTolerance)
            << "cell " << k;
    EXPECT_LT(Difference(second, Cell(second, 2, 2, 0, 0), pages[4]), kCellTolerance);
    // The inset of 4 pixels keeps the grid lines on the cell borders out of the count.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(InkIn(second, Cell(second, 2, 2, k / 2, k % 2).adjusted(4, 4, -4, -4)), 0)
            << "empty cell " << k;
    // The second sheet holds a single page and still has both lines.
    for (const QImage* sheet : {&first, &second}) {
        EXPECT_TRUE(LineNear(*sheet, sheet->width() / 2, true));
        EXPECT_TRUE(LineNear(*sheet, sheet->height() / 2, false));
        // No outer frame: the sheet's edges stay white beside the lines.
        EXPECT_EQ(InkIn(*sheet, QRect(0, 0, sheet->width() / 2 - 3, 2)), 0);
    }
    // The sheet is recorded with its first page's frame and the description.
    const RECT frame = FrameOf(laid.names[5]);
    EXPECT_EQ(frame.right, kA4Portrait.right);
    EXPECT_EQ(frame.bottom, kA4Portrait.bottom);
    const std::string bytes = ReadFile(laid.names[5]);
    // The metafile stores its description as UTF-16, so the text is searched as raw bytes, two to
    // a character and without the terminator.
    const std::u16string description = u"Temporary EMF File.";
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(description.data()),
                                     description.size() * 2)),
              std::string::npos);
}

// Three pages at two to a sheet give two sheets. Two is a count that turns the sheet, so portrait
// pages get a frame with the sides of A4 swapped, and the sheets are rendered at 877 x 620 to keep
// that shape.
TEST_F(DriverLayoutTest, TwoPortraitPagesToASheetGiveLandscapeSheetsSideBySide) {
    Install();
    const std::vector<std::string> pages = Pages(3);
    const Laid laid = Apply(pages, 0, 0, 2);
    ASSERT_EQ(laid.end - laid.start, 2);
    const RECT frame = FrameOf(laid.names[3]);
    EXPECT_EQ(frame.right - frame.left, kA4Landscape.right);
    EXPECT_EQ(frame.bottom - frame.top, kA4Landscape.bottom);

    const QImage sheet = RenderFile(laid.names[3], 877, 620);
    const QImage last = RenderFile(laid.names[4], 877, 620);
    // Each half is wider than a portrait page at that height: centred in it.
    const int pageWidth = 620 * 210 / 297;
    for (int k = 0; k < 2; ++k) {
        QRect half = Cell(sheet, 1, 2, 0, k);
        QRect page(half.left() + (half.width() - pageWidth) / 2, 0, pageWidth, 620);
        EXPECT_LT(Difference(sheet, page, pages[k]), kCellTolerance) << k;
        EXPECT_EQ(InkIn(sheet, QRect(half.left() + 2, 0, page.left() - half.left() - 4, 620)), 0);
    }
    EXPECT_TRUE(LineNear(sheet, sheet.width() / 2, true));
    // The third page is alone on the last sheet, so the right half stays empty.
    EXPECT_EQ(InkIn(last, Cell(last, 1, 2, 0, 1).adjusted(4, 4, -4, -4)), 0);
}

// Reversing comes before composing: the list becomes 4, 3, 2, 1, 0 and the sheets take their pages
// in that order. The names show both numbers: 00004_0 starts with page 4 at list index 0, 00000_4
// with page 0 at list index 4.
TEST_F(DriverLayoutTest, ReversedPagesAreComposedSoTheFirstSheetStartsWithTheLastPage) {
    Install();
    const std::vector<std::string> pages = Pages(5);
    const Laid laid = Apply(pages, 0, 1, 4);
    EXPECT_EQ(std::vector<std::string>(laid.names.begin(), laid.names.begin() + 5),
              std::vector<std::string>(pages.rbegin(), pages.rend()));
    ASSERT_EQ(laid.end - laid.start, 2);
    EXPECT_EQ(laid.names[5], m_root / "00004_0.emf");
    EXPECT_EQ(laid.names[6], m_root / "00000_4.emf");
    const QImage first = RenderFile(laid.names[5], 620, 877);
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(Difference(first, Cell(first, 2, 2, k / 2, k % 2), pages[4 - k]), kCellTolerance)
            << "cell " << k;
}

// Three names stand in front of the range, so its first page has list index 3 and its fifth index
// 7; counted within the range they would be 0 and 4. The earlier files are not written here, and
// the layout succeeds without them.
TEST_F(DriverLayoutTest, AppendedSheetsAreNamedWithTheirIndexInTheWholeList) {
    Install();
    std::vector<std::string> names{m_root / "earlier1.emf", m_root / "earlier2.emf",
                                   m_root / "earlier3.emf"};
    const std::vector<std::string> pages = Pages(5);
    names.insert(names.end(), pages.begin(), pages.end());
    const Laid laid = Apply(names, 3, 0, 4);
    EXPECT_EQ(laid.start, 8);
    EXPECT_EQ(laid.end, 10);
    EXPECT_EQ(laid.names[8], m_root / "00000_3.emf");
    EXPECT_EQ(laid.names[9], m_root / "00004_7.emf");
    EXPECT_TRUE(std::filesystem::exists(laid.names[9]));
}

// The first page is portrait and gives the sheet its shape; the landscape page after it is scaled
// down to the cell's width instead of being turned.
TEST_F(DriverLayoutTest, PageOfAnotherShapeIsFittedAndCentredUnturned) {
    Install();
    std::vector<std::string> names = Pages(1);
    names.push_back(m_root / "wide.emf");
    ASSERT_TRUE(RecordMarkedPage(names[1], 1, kA4Landscape));
    const Laid laid = Apply(names, 0, 0, 4);
    const QImage sheet = RenderFile(laid.names[2], 620, 877);
    const QRect cell = Cell(sheet, 2, 2, 0, 1);
    // In a cell 310 wide and 438 high the page is 310 * 210 / 297 = 219 high, which leaves 109
    // pixels above it.
    const int height = cell.width() * 210 / 297;
    const QRect page(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(), height);
    EXPECT_LT(Difference(sheet, page, names[1]), kCellTolerance);
    // The strips above and below the page must be blank. They stop about 3 pixels short of the
    // cell's border and of the page, clear of grid lines and resampled edges.
    EXPECT_EQ(InkIn(sheet, QRect(cell.left() + 3, cell.top() + 3, cell.width() - 6,
                                 page.top() - cell.top() - 6)),
              0);
    EXPECT_EQ(InkIn(sheet, QRect(cell.left() + 3, page.bottom() + 3, cell.width() - 6,
                                 cell.bottom() - page.bottom() - 6)),
              0);
}

// In all three failures ApplyDriverLayout still returns true, which Apply checks, and the range
// stays on the single pages. Only the missing printer raises a message box, so the count of calls
// is still 1 at the end.
TEST_F(DriverLayoutTest, SheetsThatCannotBeMadeLeaveThePagesShown) {
    const std::vector<std::string> pages = Pages(3);
    // No printer to make the sheets for.
    Laid laid = Apply(pages, 0, 0, 4);
    EXPECT_EQ(laid.names, pages);
    EXPECT_EQ(laid.start, 0);
    EXPECT_EQ(laid.end, 3);
    ASSERT_EQ(m_boxes.calls().size(), 1u);
    EXPECT_EQ(m_boxes.calls()[0].text,
              "GetPrinterDevice:OpenPrinter(\"Orvella\") failed, GetLastError() = 1801");
    EXPECT_EQ(m_boxes.calls()[0].type, MB_ICONINFORMATION);

    // A count without a grid.
    Install();
    // The reversal is kept even though no sheet can be composed afterwards.
    laid = Apply(pages, 0, 1, 3);
    EXPECT_EQ(laid.names, std::vector<std::string>(pages.rbegin(), pages.rend()));
    EXPECT_EQ(laid.end, 3);
    EXPECT_FALSE(std::filesystem::exists(m_root / "00002_0.emf"));

    // A first page whose frame claims kilometres: no cells could hold pages.
    std::string huge = ReadFile(pages[0]);
    const LONG far[2] = {2'000'000'000, 2'000'000'000};
    // rclFrame holds left, top, right and bottom in hundredths of a millimetre; the 8 bytes skip
    // left and top. 2,000,000,000 units are 20 kilometres.
    huge.replace(offsetof(ENHMETAHEADER, rclFrame) + 8, sizeof far,
                 reinterpret_cast<const char*>(far), sizeof far);
    WriteFile(pages[0], huge);
    laid = Apply(pages, 0, 0, 4);
    EXPECT_EQ(laid.names, pages);
    EXPECT_FALSE(std::filesystem::exists(m_root / "00000_0.emf"));
    EXPECT_EQ(m_boxes.calls().size(), 1u);
}

} // namespace
} // namespace orvella::test
