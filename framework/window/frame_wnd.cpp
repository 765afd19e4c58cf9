/*
 * Assembles a main window from the resources that share one id and then keeps its caption, bars
 * and view in step. LoadFrame fixes the order: style, title and widget first, then the menu and
 * key filter, and last OnCreate, which makes the view inside the finished window. Afterwards
 * InitialUpdateFrame fills the view and caption once the document is ready. The frame owns its
 * view, menu and key filter, but holds the control bars as plain pointers.
 */
#include "framework/window/frame_wnd.h"

#include "framework/app/win_app.h"
#include "framework/doc/document.h"
#include "framework/res/command_strings.h"
#include "framework/res/resource_tables.h"
#include "framework/res/standard_ids.h"
#include "framework/view/view.h"
#include "framework/window/frame_widget.h"
#include "framework/window/status_bar.h"
#include "framework/window/tool_bar.h"
#include "platform/resources/resources.h"
#include "platform/user/window_registry.h"

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

QMainWindow* MainWindowOf(const CWnd* frame) {
    return static_cast<QMainWindow*>(frame->GetWidget());
}

Qt::ToolBarAreas AreasOf(DWORD dockStyle) {
    Qt::ToolBarAreas areas;
    if (dockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (dockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (dockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (dockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    return areas;
}

} // namespace

CFrameWnd::CFrameWnd() {
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The bars' ids are the commands' ids.
        AddCommand(id, [this, id] { OnToggleControlBar(id); });
        AddUpdateHandler(id, [this, id](CCmdUI* cmdUI) {
            CWnd* bar = GetControlBar(id);
            cmdUI->Enable(bar != nullptr);
            // isHidden tells whether the bar itself was hidden, so the check mark is right even
            // while the frame is not yet on screen.
            cmdUI->SetCheck(bar && bar->GetWidget() && !bar->GetWidget()->isHidden());
        });
    }
}

CFrameWnd::~CFrameWnd() {
    // The filter holds a plain pointer to this frame and is asked about each event of the
    // application, so it goes before the window is torn down.
    m_keyFilter.reset();
    // The widgets go while this is still a frame; the view's goes with them.
    DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, CCreateContext* context) {
    CREATESTRUCT cs{WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE};
    // PreCreateWindow may change the style or refuse. Nothing has been made yet, so a refusal
    // needs no clean-up.
    if (!PreCreateWindow(cs))
        return FALSE;
    // Kept for later: ShowWindow reads WS_MAXIMIZE from it and OnUpdateFrameTitle reads
    // FWS_ADDTOTITLE.
    m_dwStyle = cs.style;
    std::string text = orvella::LoadResourceString(resourceId);
    // Without a line break find returns npos, and the whole string becomes the title.
    m_strTitle = text.substr(0, text.find('\n'));
    AttachWidget(new FrameWidget(this));
    if (const IconResource* icon = FindIconResource(resourceId)) {
        // Also the application's, for its dialogs.
        QApplication::setWindowIcon(QIcon(QPixmap(icon->image)));
        GetWidget()->setWindowIcon(QApplication::windowIcon());
    }
    if (!CreateTopLevel(m_strTitle)) {
        DestroyWindow();
        return FALSE;
    }
    if (m_defaultMenu.LoadMenu(resourceId))
        SetMenu(&m_defaultMenu);
    if ((m_pAccelerators = FindAcceleratorTable(resourceId))) {
        // Installed on the application object, so the filter sees keys whichever child widget has
        // the focus.
        m_keyFilter = std::make_unique<AcceleratorFilter>(this, m_pAccelerators);
        QCoreApplication::instance()->installEventFilter(m_keyFilter.get());
    }
    // The context belongs to the caller and is reachable only while OnCreate runs; clearing it
    // afterwards leaves no pointer to an object that may be gone.
    m_pContext = context;
    int created = OnCreate(&cs);
    m_pContext = nullptr;
    if (created == -1) {
        m_keyFilter.reset();
        DestroyWindow();
        return FALSE;
    }
    SetMessageText(IdleMessage());
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT*) {
    // Without a context or a view factory the frame is still created, just with no view.
    if (!m_pContext || !m_pContext->m_newView)
        return 0;
    m_view = m_pContext->m_newView();
    if (!m_view || !m_view->Create(this, m_pContext->m_pCurrentDoc))
        return -1;
    // The main window takes ownership of the view's widget here, while m_view keeps the view
    // object.
    MainWindowOf(this)->setCentralWidget(m_view->GetWidget());
    return 0;
}

BOOL CFrameWnd::ShowWindow(int command) {
    // Only the first real showing is turned into a maximized one. Hiding does not count as a
    // showing, so a frame hidden at first still opens maximized later.
    if (!m_bShown && command != SW_HIDE && (m_dwStyle & WS_MAXIMIZE))
        command = SW_SHOWMAXIMIZED;
    if (command != SW_HIDE)
        m_bShown = true;
    return CWnd::ShowWindow(command);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_view ? m_view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame() {
    if (m_view)
        m_view->OnInitialUpdate();
    OnUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle() {
    // With the title "App" and a document titled "Notes" this gives "App - Notes"; an untitled
    // document leaves just "App".
    std::string caption = m_strTitle;
    CDocument* document = GetActiveDocument();
    if ((m_dwStyle & FWS_ADDTOTITLE) && document && !document->GetTitle().empty())
        caption += " - " + document->GetTitle();
    SetWindowText(caption);
}

std::vector<CCmdTarget*> CFrameWnd::GetCommandRoute() {
    // The view and document entries are null while the frame has no view.
    return {m_view.get(), GetActiveDocument(), this, AfxGetApp()};
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // The cast passes over bars without buttons, such as the status bar.
    for (const auto& [id, bar] : m_controlBars)
        if (auto* toolBar = dynamic_cast<CToolBar*>(bar))
            toolBar->UpdateButtons();
}

void CFrameWnd::SetMenu(CMenu* menu) {
    QMenuBar* bar = MainWindowOf(this)->menuBar();
    bar->clear();
    if (menu)
        menu->AttachToMenuBar(bar, this);
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
    m_dwDockStyle = dockStyle;
}

void CFrameWnd::DockControlBar(CToolBar* bar) {
    auto* toolBar = static_cast<QToolBar*>(bar->GetWidget());
    if (!toolBar)
        return;
    // A side must be allowed by both the frame and the bar: a frame that allows left and top with
    // a bar that allows top and bottom leaves only top. The frame's style is 0 until EnableDocking
    // is called, so that call belongs before this one.
    toolBar->setAllowedAreas(AreasOf(m_dwDockStyle & bar->GetDockingStyle()));
    MainWindowOf(this)->addToolBar(Qt::TopToolBarArea, toolBar);
}

void CFrameWnd::AddControlBar(UINT id, CWnd* bar) {
    m_controlBars[id] = bar;
    // The bar's widget must already be attached, since it is handed to the main window here.
    if (auto* statusBar = dynamic_cast<CStatusBar*>(bar))
        MainWindowOf(this)->setStatusBar(static_cast<QStatusBar*>(statusBar->GetWidget()));
}

CWnd* CFrameWnd::GetControlBar(UINT id) const {
    auto it = m_controlBars.find(id);
    return it == m_controlBars.end() ? nullptr : it->second;
}

void CFrameWnd::ShowControlBar(CWnd* bar, BOOL show) {
    if (bar && bar->GetWidget())
        bar->GetWidget()->setVisible(show != FALSE);
}

void CFrameWnd::OnToggleControlBar(UINT id) {
    CWnd* bar = GetControlBar(id);
    // isHidden serves as the new state: a hidden bar is shown and a shown one hidden.
    if (bar && bar->GetWidget())
        ShowControlBar(bar, bar->GetWidget()->isHidden());
}

void CFrameWnd::SetMessageText(const std::string& text) {
    if (auto* statusBar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        statusBar->SetWindowText(text);
}

void CFrameWnd::OnStatusTip(const std::string& tip) {
    // An empty tip means the pointer has left an item, so the idle prompt returns.
    SetMessageText(tip.empty() ? IdleMessage() : tip);
}

void CFrameWnd::OnSize(UINT, int, int) {}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    // Closing the main window only hides it and posts the quit message; another frame is destroyed
    // at once.
    if (app && app->m_pMainWnd == this) {
        // The window lives on until the application's clean-up has run.
        ShowWindow(SW_HIDE);
        PostQuitMessage(0);
        return;
    }
    DestroyWindow();
}
