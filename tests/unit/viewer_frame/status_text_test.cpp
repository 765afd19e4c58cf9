// The page and sheet texts of the status bar.
#include "viewer/res/strings.h"
#include "viewer/view/status_text.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusText, PagePaneNamesTheSelectedPageThePaperAndItsOrientation) {
    RegisterViewerStrings();
    // A status holds the page count, the selected index from 0 (-1 for none), width and height in
    // tenths of a millimetre, and the paper name. So {5, 1, 2100, 2970, "A4"} reads page 2 of 5 at
    // 210 x 297 mm. A square sheet counts as portrait, and an empty name drops the dash and comma
    // too.
    struct Case {
        PageStatus status;
        const char* text;
    } cases[] = {
        {{5, -1, 2100, 2970, "A4"}, "5 pages"},
        {{0, -1, 2100, 2970, ""}, "0 pages"},
        {{5, 1, 2100, 2970, "A4"}, "Page 2 of 5 - A4, Portrait - 210 x 297 mm"},
        {{5, 1, 2100, 2970, ""}, "Page 2 of 5 Portrait - 210 x 297 mm"},
        {{5, 4, 2970, 2100, "A4"}, "Page 5 of 5 - A4, Landscape - 297 x 210 mm"},
        {{1, 0, 2000, 2000, ""}, "Page 1 of 1 Portrait - 200 x 200 mm"},
        // Whole millimetres, truncated.
        {{1, 0, 2159, 2794, "Letter"}, "Page 1 of 1 - Letter, Portrait - 215 x 279 mm"},
        // A selection the pages no longer reach is no selection.
        {{4, 4, 2100, 2970, "A4"}, "4 pages"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagePaneText(c.status), c.text);
}

// The sheet index counts from 0: with 3 sheets, 2 is the last and 3 already gives an empty text.
TEST(StatusText, SheetPaneOnlyForAnExistingSheet) {
    RegisterViewerStrings();
    EXPECT_EQ(SheetPaneText(0, 3), "Sheet 1 of 3");
    EXPECT_EQ(SheetPaneText(2, 3), "Sheet 3 of 3");
    EXPECT_EQ(SheetPaneText(3, 3), "");
    EXPECT_EQ(SheetPaneText(0, 0), "");
    EXPECT_EQ(SheetPaneText(-1, 3), "");
}

} // namespace
