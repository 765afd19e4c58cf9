// The view: paging with keys, zoom limits, Go To, pages per sheet, clicks
// on cells, and the painted sheet.
#include "framework/app/command_line_info.h"
#include "framework/doc/document.h"
#include "framework/gdi/dc.h"
#include "platform/dib/rop.h"
#include "platform/profile/profile.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_registry.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "viewer/core/settings_location.h"
#include "viewer/res/command_ids.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

namespace orvella::test {
namespace {

using ViewTest = ViewerWindowTest;

TEST_F(ViewTest, PagingWithTheKeysStopsAtBothEnds) {
    AddPages(5);
    View()->GoToSheet(0);
    // The steps build on each other: a row starts from the sheet the row before left. From sheet 0
    // two presses give 1 and 2, Shift jumps to the last sheet, 4, and a further press stays there;
    // the way back to 0 works alike.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int sheet;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_PageDown, Qt::ShiftModifier, 4},
        {Qt::Key_PageDown, Qt::NoModifier, 4},
        {Qt::Key_PageUp, Qt::NoModifier, 3},
        {Qt::Key_PageUp, Qt::ShiftModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
        // The menu says Up and Down, the keys are Page Up and Page Down.
        {Qt::Key_Down, Qt::NoModifier, 0},
    };
    for (const Step& step : steps) {
        Press(step.key, step.modifiers);
        EXPECT_EQ(View()->m_nCurrentSheet, step.sheet) << step.key;
        // The pane counts sheets from one, m_nCurrentSheet from zero: sheet 4 reads "Sheet 5 of
        // 5".
        EXPECT_EQ(PaneText(2), "Sheet " + std::to_string(step.sheet + 1) + " of 5");
    }
}

// A second start's job or a page edit only redraws the view; the counts in
// the status bar follow all the same.
TEST_F(ViewTest, PagesArrivingUnderTheViewReachTheStatusTexts) {
    AddPages(2);
    Run(ID_PRINT_2_UP);
    ASSERT_EQ(PaneText(1), "2 pages");
    ASSERT_EQ(PaneText(2), "Sheet 1 of 1");
    // With the two pages already there this makes five, which need three sheets at two per sheet.
    AddPages(3);
    // AddPages only appends to the application's page array. The view hears of the new pages
    // through this call.
    View()->GetDocument()->UpdateAllViews(nullptr);
    EXPECT_EQ(PaneText(1), "5 pages");
    EXPECT_EQ(PaneText(2), "Sheet 1 of 3");
    EXPECT_EQ(View()->m_nCurrentSheet, 0);
}

// The zoom index runs from 0 to 13 with 100 % at 7, so six steps up reach the top. The sheet is
// 420 x 594 pixels at 100 %, which makes 4200 x 5940 at 1000 %.
TEST_F(ViewTest, TypedCharactersZoomFrom5To1000Percent) {
    AddPages(1);
    View()->GoToSheet(0);
    for (int i = 0; i < 6; ++i)
        Type("=");
    EXPECT_EQ(View()->m_nZoomIndex, 13);
    EXPECT_EQ(View()->GetSheetPixelSize(), CSize(4200, 5940));
    EXPECT_FALSE(MenuItem(ID_ZOOM_IN)->isEnabled());
    // One step past the end changes nothing; the index must not leave the range.
    Type("=");
    EXPECT_EQ(View()->m_nZoomIndex, 13);
    Press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(View()->m_nZoomIndex, kZoomNormalIndex);
    EXPECT_EQ(View()->GetSheetPixelSize(), CSize(420, 594));
    EXPECT_FALSE(MenuItem(ID_ZOOM_NORMAL)->isEnabled());
    // The keypad's minus types the same character.
    QTest::keyClick(ViewWidget(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(View()->m_nZoomIndex, 6);
    // From index 6 six steps reach 0; the seventh tries to go below it.
    for (int i = 0; i < 7; ++i)
        Type("-");
    EXPECT_EQ(View()->m_nZoomIndex, 0);
    // 5 % of 594 is 29.7, and the fraction is dropped.
    EXPECT_EQ(View()->GetSheetPixelSize(), CSize(21, 29));
    EXPECT_FALSE(MenuItem(ID_ZOOM_OUT)->isEnabled());
    EXPECT_TRUE(MenuItem(ID_ZOOM_IN)->isEnabled());
}

TEST_F(ViewTest, PagesPerSheetCommandsWithTheirChecksAndRules) {
    AddPages(5);
    // The sheet count is five pages divided by perSheet and rounded up: 5 / 2 gives 3, 5 / 4 gives
    // 2, 5 / 6 gives 1. The order of pages can be chosen from four per sheet on, repeating from
    // two on. The one-up row comes last, so it has to switch both items off again.
    struct Case {
        UINT id;
        int perSheet;
        int sheets;
        bool ordering;
        bool repeat;
    } cases[] = {
        {ID_PRINT_2_UP, 2, 3, false, true},  {ID_PRINT_4_UP, 4, 2, true, true},
        {ID_PRINT_6_UP, 6, 1, true, true},   {ID_PRINT_16_UP, 16, 1, true, true},
        {ID_PRINT_1_UP, 1, 5, false, false},
    };
    // The set-up may have asked for the dialog already, so the counting starts from the present
    // number.
    int dialogs = m_setupDialogs;
    for (const Case& c : cases) {
        // Leaves the first sheet where there is a second one, so that the return to sheet 0 after
        // the command can be seen.
        Press(Qt::Key_PageDown);
        Run(c.id);
        EXPECT_EQ(View()->m_nUpInOneSheet, c.perSheet);
        EXPECT_EQ(View()->GetSheetCount(), c.sheets);
        EXPECT_EQ(View()->m_nCurrentSheet, 0);
        EXPECT_TRUE(MenuItem(c.id)->isChecked());
        EXPECT_EQ(MenuItem(ID_PAGE_ORDERING)->isEnabled(), c.ordering) << c.perSheet;
        EXPECT_EQ(MenuItem(ID_PAGE_REPEAT)->isEnabled(), c.repeat) << c.perSheet;
        // Without a printer each choice asks for the print setup.
        EXPECT_EQ(m_setupDialogs, ++dialogs);
    }
    Run(ID_PRINT_2_UP);
    Run(ID_PAGE_REPEAT);
    EXPECT_TRUE(MenuItem(ID_PAGE_REPEAT)->isChecked());
    // A repeated page fills a sheet of its own, so five pages take five sheets even at two per
    // sheet.
    EXPECT_EQ(View()->GetSheetCount(), 5);
}

TEST_F(ViewTest, MostlyLandscapePagesLayTheSheetsOutAgain) {
    // A4 on its side: 1123 pixels wide and 794 high, the default size turned round.
    AddPages(3, 1123, 794);
    Run(ID_PRINT_2_UP);
    Press(Qt::Key_PageDown);
    int dialogs = m_setupDialogs;
    EXPECT_TRUE(App().UpdateLandscapePages());
    // The first sheet again, and the printer asked for the other orientation.
    EXPECT_EQ(View()->m_nCurrentSheet, 0);
    EXPECT_EQ(m_setupDialogs, dialogs + 1);
    // The first call has taken over the orientation, so a second one with the same pages finds
    // nothing to change and must not reset the view again.
    EXPECT_FALSE(App().UpdateLandscapePages());
}

TEST_F(ViewTest, OrderingAndRepeatWaitForTheAnnotationDialog) {
    AddPages(5);
    Run(ID_PRINT_4_UP);
    // A window registered under this title is enough to hold the commands back. Its procedure
    // answers every message with 0.
    HWND annotate = RegisterTopLevelWindow("Annotate Document",
                                           [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    Run(ID_PAGE_ORDERING);
    Run(ID_PAGE_REPEAT);
    EXPECT_FALSE(View()->m_bOrderDown);
    EXPECT_FALSE(View()->m_bRepeatPages);
    // One message for each of the two refused commands; neither flag may have changed meanwhile.
    ASSERT_EQ(m_boxes->calls().size(), 2u);
    EXPECT_EQ(m_boxes->calls()[0].text, "'Annotate Document' is running, please close that "
                                        "dialog before you use this function.");
    EXPECT_EQ(m_boxes->calls()[0].type & MB_ICONMASK, MB_ICONSTOP);
    // The commands look for the window at the time they run, so the same command works once it is
    // gone.
    DestroyWindow(annotate);
    Run(ID_PAGE_ORDERING);
    EXPECT_TRUE(View()->m_bOrderDown);
}

// The Go To dialog's field, prompt and buttons.
struct GotoControls {
    QLineEdit* field;
    QLabel* prompt;
    QPushButton* ok;
    QPushButton* cancel;
};

// Looks the controls up by the object names made from their ids. A control that is not found comes
// back as a null pointer.
GotoControls FindGotoControls(QWidget* dialog) {
    return {dialog->findChild<QLineEdit*>(ControlObjectName(1002)),
            dialog->findChild<QLabel*>(ControlObjectName(1000)),
            dialog->findChild<QPushButton*>(ControlObjectName(IDOK)),
            dialog->findChild<QPushButton*>(ControlObjectName(IDCANCEL))};
}

TEST_F(ViewTest, GoToClampsTheNumberToTheSheets) {
    AddPages(5);
    Run(ID_PRINT_2_UP);
    // Typed numbers count from one and the three sheets are 0 to 2. So "7" ends at 2, "2" gives 1
    // and "0" is raised to sheet 0. The second "2" moves the view off the first sheet again, so
    // the last row has a way to go. Its empty text means nothing is typed and the field keeps its
    // 1.
    struct Case {
        const char* typed;
        int sheet;
    } cases[] = {{"7", 2}, {"2", 1}, {"0", 0}, {"2", 1}, {"", 0}};
    for (const Case& c : cases) {
        std::string prompt;
        WithNextDialog([&](QWidget* dialog) {
            ASSERT_NE(dialog, nullptr);
            GotoControls controls = FindGotoControls(dialog);
            prompt = controls.prompt->text().toStdString();
            EXPECT_EQ(controls.field->text(), "1");
            EXPECT_EQ(dialog->focusWidget(), controls.field);
            if (*c.typed) {
                // Typing replaces the 1 the field opens with; otherwise "2" would be added to it.
                controls.field->selectAll();
                QTest::keyClicks(controls.field, c.typed);
            }
            controls.ok->click();
        });
        // Read before the key press, as the dialog changes the sheet. The prompt names the sheet
        // the row before left, counted from one.
        int before = View()->m_nCurrentSheet;
        Press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(prompt, "Current Page:" + std::to_string(before + 1) + ", Count Page:3");
        EXPECT_EQ(View()->m_nCurrentSheet, c.sheet) << c.typed;
    }
}

TEST_F(ViewTest, GoToKeepsTheDialogOpenForBadText) {
    AddPages(3);
    View()->GoToSheet(1);
    // Filled while the dialog is open and compared after it has closed, when its widgets can no
    // longer be asked.
    std::vector<std::string> steps;
    WithNextDialog([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        GotoControls controls = FindGotoControls(dialog);
        // Pasted text is not filtered; the check on OK finds it.
        controls.field->setText("12a");
        controls.ok->click();
        steps.push_back(dialog->isVisible() ? "open" : "closed");
        // The refused text is left selected, so the next typing replaces it.
        steps.push_back(controls.field->selectedText().toStdString());
        // An empty field is refused too, but without a message, which is why one call is expected
        // below.
        controls.field->setText("");
        controls.ok->click();
        steps.push_back(dialog->isVisible() ? "open" : "closed");
        // Ends the modal loop so that Press returns. Cancelling leaves the view on sheet 1.
        controls.cancel->click();
    });
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(steps, (std::vector<std::string>{"open", "12a", "open"}));
    // One message, for the text that was not empty.
    ASSERT_EQ(m_boxes->calls().size(), 1u);
    EXPECT_EQ(m_boxes->calls()[0].text, "Please enter an integer.");
    EXPECT_EQ(m_boxes->calls()[0].caption, "Orvella");
    EXPECT_EQ(m_boxes->calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(View()->m_nCurrentSheet, 1);
}

// The client point at the middle of a cell of the sheet shown at 100 %.
QPoint CellCentre(const CPellixView* view, int row, int col) {
    SheetLayout layout = view->GetLayout();
    SheetGrid grid = GetSheetGrid(layout.pagesPerSheet, layout.landscapePages);
    CSize size = view->GetSheetPixelSize();
    CPoint scroll = view->GetScrollPosition();
    // Two cells in one row on a 420 x 594 sheet are 210 wide and 594 high. The middle of row 0,
    // column 1 is then x = 210 + 105 = 315 and y = 297.
    int cw = size.cx / grid.cols;
    int ch = size.cy / grid.rows;
    // Cells are measured from the sheet's corner, mouse points from the window's, so the scroll
    // position is taken off.
    return QPoint(col * cw + cw / 2 - scroll.x, row * ch + ch / 2 - scroll.y);
}

TEST_F(ViewTest, ClickingCellsSelectsPagesAndTheStatusNamesThem) {
    AddPages(5);
    Run(ID_PRINT_2_UP);
    ProcessEvents();
    // Portrait pages two to a sheet: one row of two cells.
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 0, 1));
    // Pages are numbered from zero here and from one in the status text, so page 1 reads "Page 2".
    EXPECT_EQ(View()->m_nSelectedPage, 1);
    EXPECT_EQ(PaneText(1), "Page 2 of 5 Portrait - 210 x 297 mm");
    EXPECT_EQ(PaneText(2), "Sheet 1 of 3");

    Press(Qt::Key_PageDown);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 0, 1));
    // The second sheet starts with page 2, and its second cell adds one.
    EXPECT_EQ(View()->m_nSelectedPage, 3);
    EXPECT_FALSE(View()->m_rectSelected.IsRectEmpty());
    // Away from its sheet the page stays selected without a frame.
    Press(Qt::Key_PageUp);
    EXPECT_EQ(PaneText(1), "Page 4 of 5 Portrait - 210 x 297 mm");
    EXPECT_TRUE(View()->m_rectSelected.IsRectEmpty());
    Press(Qt::Key_PageDown);
    // The frame comes back with the sheet: the right half of 420 x 594 pixels.
    EXPECT_EQ(View()->m_rectSelected, CRect(210, 0, 420, 594));

    // Beyond the last page: the selection goes.
    Press(Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 0, 1));
    // The third sheet starts with page 4, the last one. Its second cell would hold page 5, which
    // does not exist.
    EXPECT_EQ(View()->m_nSelectedPage, -1);
    EXPECT_EQ(PaneText(1), "5 pages");
    // The grey right of the sheet changes nothing.
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 0, 0));
    // x = 500 lies right of the 420 pixels of the sheet. Page 4 was selected just before, so a
    // click that cleared or moved the selection would show.
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, QPoint(500, 100));
    EXPECT_EQ(View()->m_nSelectedPage, 4);
}

TEST_F(ViewTest, ClicksFollowTheScrollAndTheOrder) {
    // Eight pages make two full sheets of four, the second with pages 4 to 7, so no click here
    // meets an empty cell.
    AddPages(8);
    Run(ID_PRINT_4_UP);
    Run(ID_PAGE_ORDERING);
    Press(Qt::Key_PageDown);
    ProcessEvents();
    // Down order: the top-right cell of sheet 2 holds page 4 + 2 = 6.
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 0, 1));
    EXPECT_EQ(View()->m_nSelectedPage, 6);

    // At 500 % the sheet is scrolled; the cell under the mouse counts.
    Type("====");
    ViewWidget()->repaint();
    auto* area = static_cast<QAbstractScrollArea*>(View()->GetWidget());
    // At 500 % the sheet is 2100 pixels wide and a column 1050. Scrolled by one column, the
    // window's point (10, 10) is x = 1060 on the sheet, in the top-right cell.
    area->horizontalScrollBar()->setValue(1050);
    // A scroll bar cuts a value to its range, so the position is checked before the click relies
    // on it.
    ASSERT_EQ(View()->GetScrollPosition().x, 1050);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(View()->m_nSelectedPage, 6);
    area->horizontalScrollBar()->setValue(0);
    // The same window point without the scroll falls into the first column, which starts with page
    // 4.
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(View()->m_nSelectedPage, 4);
}

TEST_F(ViewTest, BorderLineWidthIsReadWhenTheWindowIsMade) {
    // The width used while the option file has no entry for it.
    EXPECT_EQ(View()->m_nBorderLineWidth, 2);
    WritePrivateProfileStringA("PageViewer", "BorderLineWidth", "7", g_szOptionIniPath);
    // The width is not read again by a living view, so the window is closed and made anew.
    App().CloseAllDocuments();
    CCommandLineInfo info;
    ASSERT_TRUE(App().ProcessShellCommand(info));
    // View() goes through the frame pointer kept at set-up, which belongs to the closed window.
    // The new frame is taken from the application.
    auto* frame = static_cast<CFrameWnd*>(App().m_pMainWnd);
    EXPECT_EQ(static_cast<CPellixView*>(frame->GetActiveView())->m_nBorderLineWidth, 7);
}

// Drops the alpha byte, so that colours compare by red, green and blue alone.
QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(ViewTest, TheSheetIsWhiteOnGreyWithABlueFrameAroundTheSelection) {
    AddPages(4);
    Run(ID_PRINT_4_UP);
    ProcessEvents();
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, {}, CellCentre(View(), 1, 1));
    // The lower right quarter of the 420 x 594 sheet. The points tested below are worked out from
    // this rectangle.
    ASSERT_EQ(View()->m_rectSelected, CRect(210, 297, 420, 594));
    QImage shot = ViewWidget()->grab().toImage();
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // A COLORREF has red in its lowest byte and a QRgb has blue there, so the colour is put
    // together again from its parts.
    QRgb grey = qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow));
    // The sheet ends at x = 420 and y = 594; this point lies to the right of it, the next one
    // below it.
    EXPECT_EQ(Pixel(shot, 500, 100), grey & 0xFFFFFF);
    EXPECT_EQ(Pixel(shot, 100, 650), grey & 0xFFFFFF);
    // The top strip covers the sheet's edge.
    EXPECT_EQ(Pixel(shot, 100, 1), grey & 0xFFFFFF);
    // A blank corner of the sheet between the pages.
    EXPECT_EQ(Pixel(shot, 208, 290), 0xFFFFFFu);
    // One point on each side of the frame. The right and bottom of a rectangle are exclusive, so
    // the last column is 419 and the last row 593.
    for (QPoint edge : {QPoint(300, 297), QPoint(210, 450), QPoint(419, 450), QPoint(300, 593)})
        EXPECT_EQ(Pixel(shot, edge.x(), edge.y()), 0x0000FFu) << edge.x() << "," << edge.y();
    // Pictures for a person to look at, saved only when the variable names a folder. Nothing is
    // compared with them.
    if (const char* folder = std::getenv("ORVELLA_SCREENSHOTS")) {
        Frame()->GetWidget()->grab().save(QString(folder) + "/window-4-up.png");
        Run(ID_PRINT_1_UP);
        ProcessEvents();
        Frame()->GetWidget()->grab().save(QString(folder) + "/window-1-up.png");
    }
}

// The window copies only what it shows of a zoomed sheet: from where the
// sheet is scrolled to.
TEST_F(ViewTest, AScrolledSheetShowsThePartUnderTheWindow) {
    AddPages(1);
    View()->GoToSheet(0);
    // Four steps from 100 % lead to 500 %, a sheet of 2100 x 2970 pixels, so there is something to
    // scroll both ways.
    Type("====");
    ViewWidget()->repaint();
    auto* area = static_cast<QAbstractScrollArea*>(View()->GetWidget());
    area->horizontalScrollBar()->setValue(600);
    area->verticalScrollBar()->setValue(900);
    // The comparison below shifts by exactly these amounts, so a scroll bar that stopped short
    // must end the test here.
    ASSERT_EQ(View()->GetScrollPosition(), CPoint(600, 900));
    const QImage shot = ViewWidget()->grab().toImage();

    const CSize size = View()->GetSheetPixelSize();
    QImage sheet(size.cx, size.cy, QImage::Format_RGB32);
    {
        // The whole sheet is drawn once more without the window, at 96 dots per inch, to compare
        // the window's part with. The block ends both contexts before the pixels are read.
        CDeviceDC target(&sheet, size.cx, size.cy, 96, 96, false);
        CMemoryDC image(&target, size.cx, size.cy);
        ASSERT_TRUE(View()->DrawSheet(&image, 0, CRect(0, 0, size.cx, size.cy)));
        target.BitBlt(0, 0, size.cx, size.cy, &image, 0, 0, SRCCOPY);
    }
    // Counted and checked once, so a wrong picture gives one failure and not one for each pixel.
    int differing = 0;
    // Inside the grey strips along the window's top and left edges.
    for (int y = 2; y < shot.height() && y + 900 < size.cy; ++y)
        for (int x = 2; x < shot.width() && x + 600 < size.cx; ++x)
            differing += Pixel(shot, x, y) != Pixel(sheet, x + 600, y + 900);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace orvella::test
