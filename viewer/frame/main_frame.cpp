/*
 * Builds the frame window and routes what reaches it. OnCreate sets up the bars, the options pane,
 * the menu and the progress bar in that order, since the progress bar is a child of the status
 * bar. WindowProc picks out the activation message before the framework sees it. Progress reports
 * that come from another thread are queued to the window's thread, where ApplyProgress touches the
 * controls.
 */
#include "viewer/frame/main_frame.h"

#include "framework/doc/document.h"
#include "framework/res/standard_ids.h"
#include "platform/user/system_metrics.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/date_notice.h"
#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"

#include <QMetaObject>
#include <QThread>
#include <ctime>

namespace {

// The position in this list is the pane index used below: pane 0 carries the messages and progress
// text, pane 1 lies under the progress bar, and the key indicators are panes 3 to 5.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_SEPARATOR,     ID_SEPARATOR,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

constexpr UINT kProgressId = 102;

} // namespace

CMainFrame::CMainFrame() {
    AddCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    AddUpdateHandler(ID_VIEW_OPTIONS, [this](CCmdUI* cmdUI) { OnUpdateViewOptions(cmdUI); });
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The style is replaced, not extended, so this has to follow the base call or its choices
    // would win. FWS_ADDTOTITLE without FWS_PREFIXTITLE keeps the document name behind the frame's
    // title.
    cs.style = WS_OVERLAPPED | WS_CAPTION | FWS_ADDTOTITLE | WS_THICKFRAME | WS_SYSMENU |
               WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_MAXIMIZE;
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    // The base goes first because the bars need an existing parent; -1 makes the window's creation
    // fail.
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                               CRect(), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, std::size(kIndicators)))
        return -1;
    // Both the toolbar and the frame must allow docking before DockControlBar can place the bar.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    // Unlike the bars, the pane may fail to open without stopping the frame.
    if (m_dlgOptions.Create(IDD_OPTION_SETTINGS, this)) {
        // Shown first, so its size includes the frame the system gives it.
        m_dlgOptions.ShowWindow(SW_SHOW);
        CRect pane;
        m_dlgOptions.GetWindowRect(&pane);
        // On a screen 1920 wide, a pane 300 wide starts at 1920 - 300 - 200 = 1420, leaving 200
        // pixels free at its right. The two zeros are ignored because of SWP_NOSIZE.
        m_dlgOptions.SetWindowPos(nullptr, GetSystemMetrics(SM_CXSCREEN) - pane.Width() - 200, 150,
                                  0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }

    // Without its own menu the frame keeps the plain one and the panes
    // keep their first widths.
    if (!m_menu.LoadMenu(IDR_MAINFRAME))
        return 0;
    m_menu.LoadToolbars({IDR_MAINFRAME, IDR_TOOLBAR_EXTRA});
    SetMenu(&m_menu);

    CRect pane1;
    m_wndStatusBar.GetItemRect(1, &pane1);
    // Created without WS_VISIBLE, so the bar stays hidden until ApplyProgress gets a percentage
    // from 1 to 100.
    if (!m_wndProgress.Create(WS_CHILD, pane1, &m_wndStatusBar, kProgressId))
        return -1;
    m_wndProgress.SetRange(0, 100);

    UINT id = 0;
    UINT style = 0;
    int width = 0;
    // The current id and width are read first because SetPaneInfo sets all three values at once;
    // for pane 0 only the style changes.
    m_wndStatusBar.GetPaneInfo(0, id, style, width);
    m_wndStatusBar.SetPaneInfo(0, id, SBPS_NORMAL, width);
    m_wndStatusBar.GetPaneInfo(1, id, style, width);
    // The cast drops the fraction: a width of 101 becomes 141.4 and then 141.
    m_wndStatusBar.SetPaneInfo(1, id, SBPS_NORMAL, static_cast<int>(width * 1.4));
    return 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE_INSTANCE)
        return OnActivateInstance(wParam, lParam);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::OnActivateInstance(WPARAM, LPARAM) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The tm fields are offsets, hence the additions below: March 2024 is stored as year 124 and
    // month 2, and passed on as 2024 and 3.
    localtime_r(&now, &local);
    ShowDateNotice(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // The pages are loaded before the views update, so that the redraw can include them. The
    // nullptr below means no view is left out.
    if (CPellixApp* app = GetPellixApp())
        app->LoadSpooledPages(FALSE);
    if (CDocument* document = GetActiveDocument())
        document->UpdateAllViews(nullptr);
    // A minimized frame stays minimized.
    BringWindowToTop();
    SetForegroundWindow();
    SetActiveWindow();
    return 0;
}

void CMainFrame::OnViewOptions() {
    m_dlgOptions.ShowWindow(m_dlgOptions.IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void CMainFrame::OnUpdateViewOptions(CCmdUI* cmdUI) {
    // The check mark is read from the window itself, so it stays right however the pane was
    // hidden.
    cmdUI->SetCheck(m_dlgOptions.IsWindowVisible());
}

void CMainFrame::ShowProgress(const char* text, int percent) {
    // The text is copied because a queued call may run after the caller's buffer is gone; a null
    // pointer becomes an empty text.
    std::string copy = text ? text : "";
    QWidget* widget = GetWidget();
    // With the widget as its context, a queued call is dropped if the widget is destroyed first.
    // On the window's own thread the change is applied before this returns.
    if (widget && QThread::currentThread() != widget->thread()) {
        // The window's own thread does the window calls; the caller does
        // not wait for it.
        QMetaObject::invokeMethod(
            widget, [this, copy, percent] { ApplyProgress(copy, percent); }, Qt::QueuedConnection);
        return;
    }
    ApplyProgress(copy, percent);
}

void CMainFrame::ApplyProgress(const std::string& text, int percent) {
    // Each control is tested by itself, because a report may come before it has been created.
    if (m_wndProgress.GetWidget()) {
        m_wndProgress.ShowWindow(percent >= 1 && percent <= 100 ? SW_SHOW : SW_HIDE);
        m_wndProgress.SetPos(percent);
    }
    if (m_wndStatusBar.GetWidget())
        m_wndStatusBar.SetWindowText(text);
}

void CMainFrame::SetStatusPaneText(int pane, const std::string& text) {
    m_wndStatusBar.SetPaneText(pane, text, TRUE);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    // The base call lays out the status bar, so pane 1 is measured only afterwards. Size messages
    // can also arrive during creation, before there is a progress bar to move.
    CFrameWnd::OnSize(type, cx, cy);
    if (m_wndProgress.GetWidget()) {
        CRect pane1;
        m_wndStatusBar.GetItemRect(1, &pane1);
        m_wndProgress.MoveWindow(pane1, TRUE);
    }
}
