// The main frame: caption, menus, keys' texts, toolbar, status bar, the
// progress bar and the options pane.
#include "framework/res/standard_ids.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_registry.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "viewer/res/command_ids.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <thread>

namespace orvella::test {
namespace {

using MainFrameTest = ViewerWindowTest;

// The caption is read both from the Qt window and through the window handle, so the two views of
// the same title have to agree.
TEST_F(MainFrameTest, CaptionNamesTheProgramTwiceAndTheWindowOpensMaximized) {
    EXPECT_EQ(Frame()->GetWidget()->windowTitle(), "Orvella - Orvella");
    char title[64] = {};
    GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Orvella - Orvella");
    EXPECT_TRUE(Frame()->GetWidget()->isMaximized());
    EXPECT_EQ(PaneText(0), "Ready");
}

// The menu bar is flattened into titles with their item texts and compared whole, so an added,
// missing or moved item fails the test. The key text follows a tab in the item's text, and a dash
// stands for a separator.
TEST_F(MainFrameTest, MenuItemsAndKeyTextsInOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"&File",
         {"Save &As...\tCtrl+S", "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
          "E&xit"}},
        {"&Edit",
         {"&First Page\tShift+PgUp", "&Previous Page\tUp", "&Next Page\tDown",
          "&Last Page\tShift+PgDn", "-", "&Go To Page...\tCtrl+N", "-", "Zoom &Out\t-",
          "Zoom &Normal\tCtrl+M", "Zoom &In\t=", "-", "Page &Ordering", "Page &Repeat", "-",
          "&Delete This Page\tDel", "&Copy this page to clipboard\tCtrl+C"}},
        {"&View",
         {"Show/Hide &Toolbar", "Show/Hide &Status Bar", "Show/Hide Options", "-",
          "Print 1 Pages In One Sheet", "Print 2 Pages In One Sheet", "Print 4 Pages In One Sheet",
          "Print 6 Pages In One Sheet", "Print 8 Pages In One Sheet",
          "Print 16 Pages In One Sheet"}},
        {"&Help", {"Help Document...", "-", "&About Orvella..."}},
    };
    auto* window = static_cast<QMainWindow*>(Frame()->GetWidget());
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    for (QAction* title : window->menuBar()->actions()) {
        std::vector<std::string> items;
        for (QAction* item : title->menu()->actions())
            items.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        shown.emplace_back(title->text().toStdString(), items);
    }
    EXPECT_EQ(shown, expected);
    // Images beside the items whose commands have toolbar buttons.
    EXPECT_FALSE(MenuItem(ID_FILE_PRINT)->icon().isNull());
    EXPECT_FALSE(MenuItem(ID_PRINT_16_UP)->icon().isNull());
    EXPECT_TRUE(MenuItem(ID_APP_EXIT)->icon().isNull());
    EXPECT_TRUE(MenuItem(ID_VIEW_OPTIONS)->icon().isNull());
}

// Without pages the commands that work on them are disabled, while exit, the three show/hide items
// and the help items stay usable. Checked is separate from enabled: one page per sheet is disabled
// and still carries the check mark.
TEST_F(MainFrameTest, WithoutPagesOnlyTheWindowsOwnCommandsAreEnabled) {
    struct Case {
        UINT id;
        bool enabled;
        bool checked;
    } cases[] = {
        {ID_FILE_SAVE_AS_IMAGE, false, false},
        {ID_FILE_PRINT, false, false},
        {ID_FILE_PRINT_PREVIEW, false, false},
        {ID_FILE_PRINT_SETUP, false, false},
        {ID_APP_EXIT, true, false},
        {ID_FIRST_PAGE, false, false},
        {ID_PREVIOUS_PAGE, false, false},
        {ID_NEXT_PAGE, false, false},
        {ID_LAST_PAGE, false, false},
        {ID_GOTO_PAGE, false, false},
        {ID_ZOOM_OUT, false, false},
        {ID_ZOOM_NORMAL, false, false},
        {ID_ZOOM_IN, false, false},
        {ID_PAGE_ORDERING, false, false},
        {ID_PAGE_REPEAT, false, false},
        {ID_DELETE_PAGE, false, false},
        {ID_COPY_PAGE, false, false},
        {ID_VIEW_TOOLBAR, true, true},
        {ID_VIEW_STATUS_BAR, true, true},
        {ID_VIEW_OPTIONS, true, true},
        {ID_PRINT_1_UP, false, true},
        {ID_PRINT_2_UP, false, false},
        {ID_PRINT_16_UP, false, false},
        {ID_HELP_DOCUMENT, true, false},
        {ID_APP_ABOUT, true, false},
    };
    // Menu items and buttons get their states from idle processing, so one pass has to run before
    // they are read.
    App().OnIdle(0);
    for (const Case& c : cases) {
        QAction* item = MenuItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.id;
        EXPECT_EQ(item->isChecked(), c.checked) << c.id;
        // Not every command has a button: ID_APP_EXIT has none and is skipped here. A button that
        // exists must be enabled exactly when its menu item is.
        if (QAction* button = Frame()->m_wndToolBar.GetButton(c.id)) {
            EXPECT_EQ(button->isEnabled(), c.enabled) << c.id;
        }
    }
    EXPECT_EQ(PaneText(1), "0 pages");
    // A disabled command does nothing, also from its key.
    Type("=");
    Press(Qt::Key_PageDown);
    // The = key belongs to Zoom In; with the command disabled the zoom index and the sheet keep
    // their starting values.
    EXPECT_EQ(View()->m_nZoomIndex, kZoomNormalIndex);
    EXPECT_EQ(View()->m_nCurrentSheet, 0);
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithTheirImagesAndTooltips) {
    const std::vector<UINT> expected = {ID_FILE_SAVE_AS_IMAGE,
                                        0,
                                        ID_FILE_PRINT,
                                        ID_FILE_PRINT_PREVIEW,
                                        ID_FILE_PRINT_SETUP,
                                        0,
                                        ID_DELETE_PAGE,
                                        ID_COPY_PAGE,
                                        0,
                                        ID_GOTO_PAGE,
                                        ID_FIRST_PAGE,
                                        ID_PREVIOUS_PAGE,
                                        ID_NEXT_PAGE,
                                        ID_LAST_PAGE,
                                        0,
                                        ID_ZOOM_OUT,
                                        ID_ZOOM_NORMAL,
                                        ID_ZOOM_IN,
                                        0,
                                        ID_PRINT_1_UP,
                                        ID_PRINT_2_UP,
                                        ID_PRINT_4_UP,
                                        ID_PRINT_6_UP,
                                        ID_PRINT_8_UP,
                                        ID_PRINT_16_UP,
                                        0,
                                        ID_PAGE_ORDERING,
                                        0,
                                        ID_PAGE_REPEAT,
                                        0,
                                        ID_APP_ABOUT};
    auto* bar = static_cast<QToolBar*>(Frame()->m_wndToolBar.GetWidget());
    std::vector<UINT> shown;
    for (QAction* action : bar->actions()) {
        // Each button's action carries its command id as data; separators become 0, so one list
        // checks the grouping as well as the order.
        shown.push_back(action->isSeparator() ? 0 : action->data().toUInt());
        if (!action->isSeparator()) {
            // value(0) gives an invalid size when the icon is empty, so a missing image fails the
            // comparison instead of reading past the list.
            QSize size = action->icon().availableSizes().value(0);
            EXPECT_EQ(size, QSize(16, 15)) << shown.back();
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Frame()->m_wndToolBar.GetButton(ID_FILE_PRINT)->toolTip(), "Print");
    EXPECT_EQ(Frame()->m_wndToolBar.GetButton(ID_FIRST_PAGE)->toolTip(), "Go to first page");
    EXPECT_EQ(Frame()->m_wndToolBar.GetButton(ID_FILE_PRINT)->statusTip(),
              "Print the active document");
}

TEST_F(MainFrameTest, StatusPanesOnAScreen1024PixelsWide) {
    // The widths below hold only for this screen width, so any other stops the test here.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    CStatusBar& bar = Frame()->m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 6);
    const int widths[] = {256, 358, 256};
    for (int pane = 0; pane < 3; ++pane) {
        // Starting values that differ from the expected ones, so an output that GetPaneInfo leaves
        // unset is noticed.
        UINT id = 1;
        UINT style = 1;
        int width = 0;
        bar.GetPaneInfo(pane, id, style, width);
        EXPECT_EQ(id, ID_SEPARATOR);
        EXPECT_EQ(style, SBPS_NORMAL) << pane;
        EXPECT_EQ(width, widths[pane]) << pane;
        CRect rect;
        bar.GetItemRect(pane, &rect);
        EXPECT_EQ(rect.Width(), widths[pane]) << pane;
    }
    EXPECT_EQ(bar.GetPaneText(3), "CAP");
    EXPECT_EQ(bar.GetPaneText(4), "NUM");
    EXPECT_EQ(bar.GetPaneText(5), "SCRL");
    // The progress bar lies hidden over pane 1.
    CRect pane1;
    bar.GetItemRect(1, &pane1);
    QWidget* progress = Frame()->m_wndProgress.GetWidget();
    // isVisibleTo asks whether the progress bar would show if the status bar did, so the answer
    // does not depend on the window being on screen.
    EXPECT_FALSE(progress->isVisibleTo(bar.GetWidget()));
    // CRect holds edges and QRect takes a size, hence width and height: a pane from 256 to 614
    // would be 358 wide.
    EXPECT_EQ(progress->geometry(), QRect(pane1.left, pane1.top, pane1.Width(), pane1.Height()));
}

// ShowProgress puts its text into pane 0 whatever the percentage; only 1 to 100 shows the bar, so
// both 0 and 101 hide it. A null text empties the pane.
TEST_F(MainFrameTest, ShowProgressShowsTheBarFrom1To100AndWritesPane0) {
    // Pane 1 lies under the bar; its text has to survive each call, whether the bar is shown or
    // hidden.
    Frame()->SetStatusPaneText(1, "5 pages");
    struct Case {
        const char* text;
        int percent;
        bool shown;
        const char* pane0;
    } cases[] = {
        {"/out/page1.bmp", 1, true, "/out/page1.bmp"},
        {"Merge into 'Report.tif'.", 99, true, "Merge into 'Report.tif'."},
        {"/out/page3.bmp", 100, true, "/out/page3.bmp"},
        {"late", 101, false, "late"},
        {"negative", -3, false, "negative"},
        {"zero", 0, false, "zero"},
        {nullptr, 0, false, ""},
    };
    QWidget* progress = Frame()->m_wndProgress.GetWidget();
    // The order matters: 101 follows 100 and so has to hide a visible bar, and the last case
    // leaves it hidden for the thread's call to bring up.
    for (const Case& c : cases) {
        Frame()->ShowProgress(c.text, c.percent);
        EXPECT_EQ(progress->isVisible(), c.shown) << c.percent;
        EXPECT_EQ(PaneText(0), c.pane0);
        EXPECT_EQ(PaneText(1), "5 pages");
    }
    // From the export's thread the window's thread does the work.
    std::thread worker([this] { Frame()->ShowProgress("/out/page9.bmp", 50); });
    // The join comes before any events are processed, so the worker's call must return without
    // waiting for the window's thread, or the two would block each other. ProcessEvents then lets
    // the window's thread do the work.
    worker.join();
    ProcessEvents();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(Frame()->m_wndProgress.GetPos(), 50);
    EXPECT_EQ(PaneText(0), "/out/page9.bmp");
}

TEST_F(MainFrameTest, OptionsPaneShowsBesideTheWindowAndTogglesWithItsCheckMark) {
    CWnd& pane = Frame()->m_dlgOptions;
    ASSERT_TRUE(pane.IsWindowVisible());
    CRect rect;
    pane.GetWindowRect(&rect);
    // The pane's right edge lies 200 pixels from the right of the 1024-pixel screen, at 824: a
    // pane 300 wide would start at 524.
    EXPECT_EQ(rect.left, 1024 - rect.Width() - 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(Frame()->m_dlgOptions.m_nBorderType, 1);
    EXPECT_EQ(Frame()->m_dlgOptions.m_nStartPage, 1);

    Run(ID_VIEW_OPTIONS);
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_FALSE(MenuItem(ID_VIEW_OPTIONS)->isChecked());
    Run(ID_VIEW_OPTIONS);
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(MenuItem(ID_VIEW_OPTIONS)->isChecked());
    // Its close box only hides it.
    pane.GetWidget()->close();
    // After closing by its own box the item is unchecked but enabled, so the command can bring the
    // pane back.
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_FALSE(MenuItem(ID_VIEW_OPTIONS)->isChecked());
    EXPECT_TRUE(MenuItem(ID_VIEW_OPTIONS)->isEnabled());
}

TEST_F(MainFrameTest, ToolbarAndStatusBarShowAndHide) {
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // Each bar has the id of the command that toggles it, so one id finds the bar, its menu
        // item and the command.
        QWidget* bar = Frame()->GetControlBar(id)->GetWidget();
        Run(id);
        EXPECT_TRUE(bar->isHidden()) << id;
        EXPECT_FALSE(MenuItem(id)->isChecked());
        Run(id);
        EXPECT_FALSE(bar->isHidden()) << id;
        EXPECT_TRUE(MenuItem(id)->isChecked());
    }
}

TEST_F(MainFrameTest, HighlightedItemsShowTheirPromptsThenReady) {
    QAction* item = MenuItem(ID_ZOOM_IN);
    // The first object the action was added to is taken as the popup; an action without one gives
    // null and stops the test.
    QMenu* popup = static_cast<QMenu*>(item->associatedObjects().value(0));
    ASSERT_NE(popup, nullptr);
    // The signals are emitted by hand in place of a mouse: hovering an item writes its prompt to
    // pane 0, and closing the popup puts Ready back.
    emit popup->hovered(item);
    EXPECT_EQ(PaneText(0), "Zoom in");
    emit popup->aboutToHide();
    EXPECT_EQ(PaneText(0), "Ready");
}

} // namespace
} // namespace orvella::test
