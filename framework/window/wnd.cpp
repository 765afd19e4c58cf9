/*
 * Joins a Qt widget with an optional entry in the window registry; either may exist without the
 * other. Registered messages and SendMessage both end in WindowProc, which passes WM_CLOSE to
 * OnClose and WM_COMMAND to OnCommand, and from there to the command route. DestroyWindow ends
 * both halves, and the destructor calls it too.
 */
#include "framework/window/wnd.h"

#include "framework/cmd/command_route.h"
#include "framework/res/standard_ids.h"
#include "platform/user/window_registry.h"

CWnd::~CWnd() {
    DestroyWindow();
}

BOOL CWnd::CreateTopLevel(const std::string& title) {
    if (m_widget)
        m_widget->setWindowTitle(QString::fromStdString(title));
    // The callback holds this object's address, so the registration must not outlive it; the
    // destructor sees to that.
    m_hWnd = orvella::RegisterTopLevelWindow(
        title.c_str(), [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
            return WindowProc(message, wParam, lParam);
        });
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    BOOL had = m_hWnd || m_widget;
    if (m_hWnd) {
        // The member is cleared before the call, so a nested DestroyWindow does not unregister the
        // same handle twice.
        HWND hwnd = m_hWnd;
        m_hWnd = nullptr;
        ::DestroyWindow(hwnd);
    }
    // The QPointer is null if a Qt parent deleted the widget first, and deleting null does
    // nothing. It also clears itself here, so a second call returns FALSE.
    delete m_widget.data();
    return had;
}

BOOL CWnd::ShowWindow(int command) {
    if (!m_widget)
        return FALSE;
    // isHidden looks at the widget's own state: a child shown inside a hidden parent counts as
    // visible here, but not in IsWindowVisible.
    BOOL wasVisible = !m_widget->isHidden();
    if (command == SW_HIDE)
        m_widget->hide();
    else if (command == SW_SHOWMAXIMIZED)
        m_widget->showMaximized();
    else
        m_widget->show();
    return wasVisible;
}

void CWnd::UpdateWindow() {
    // repaint draws at once, while the update used by Invalidate waits for the event loop.
    if (m_widget && m_widget->isVisible())
        m_widget->repaint();
}

BOOL CWnd::IsWindowVisible() const {
    return m_widget && m_widget->isVisible();
}

void CWnd::SetWindowText(const std::string& text) {
    if (m_widget)
        m_widget->setWindowTitle(QString::fromStdString(text));
    if (m_hWnd)
        SetWindowTextA(m_hWnd, text.c_str());
}

std::string CWnd::GetWindowText() const {
    if (m_hWnd) {
        // The registry's title takes precedence over the widget's, and is cut to the 1023 bytes
        // that fit before the terminator.
        char text[1024] = {};
        GetWindowTextA(m_hWnd, text, sizeof text);
        return text;
    }
    return m_widget ? m_widget->windowTitle().toStdString() : std::string();
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* client = GetClientWidget())
        client->update();
}

void CWnd::GetClientRect(CRect* rect) const {
    QWidget* client = GetClientWidget();
    *rect = client ? CRect{0, 0, client->width(), client->height()} : CRect{};
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!m_widget) {
        *rect = CRect{};
        return;
    }
    // Right and bottom are exclusive: left 10 and width 100 give 110, where QRect::right() would
    // give 109.
    QRect frame = m_widget->frameGeometry();
    // A child's geometry is relative to its parent, so its corner is mapped to the screen.
    if (!m_widget->isWindow())
        frame.moveTopLeft(m_widget->mapToGlobal(QPoint(0, 0)));
    *rect = CRect{frame.left(), frame.top(), frame.left() + frame.width(),
                  frame.top() + frame.height()};
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    if (!m_widget)
        return;
    m_widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        m_widget->update();
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget)
        return FALSE;
    if (!(flags & SWP_NOMOVE))
        m_widget->move(x, y);
    if (!(flags & SWP_NOSIZE))
        m_widget->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW)
        m_widget->show();
    // Hiding comes after showing, so with both flags set the window ends hidden.
    if (flags & SWP_HIDEWINDOW)
        m_widget->hide();
    if (!(flags & SWP_NOZORDER) && !insertAfter)
        m_widget->raise();
    return TRUE;
}

void CWnd::BringWindowToTop() {
    if (m_widget)
        m_widget->raise();
}

BOOL CWnd::SetForegroundWindow() {
    if (!m_widget)
        return FALSE;
    m_widget->activateWindow();
    return TRUE;
}

void CWnd::SetActiveWindow() {
    if (m_widget)
        m_widget->activateWindow();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    default:
        return 0;
    }
}

void CWnd::OnClose() {
    DestroyWindow();
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The high word is the notification code. For example, 0x00010064 runs command 100 as an
    // accelerator, while 0x00020064 returns FALSE and runs nothing.
    return HIWORD(wParam) <= 1 && ExecuteCommand(GetCommandRoute(), LOWORD(wParam));
}

std::vector<CCmdTarget*> CWnd::GetCommandRoute() {
    return {this};
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
    QWidget* control =
        parentWidget ? parentWidget->findChild<QWidget*>(ControlObjectName(id)) : nullptr;
    if (!control)
        return FALSE;
    // Nothing is changed before the control is found, so a failed call keeps the earlier state.
    AttachWidget(control);
    m_nDlgCtrlID = id;
    m_pParentWnd = parent;
    return TRUE;
}

QString ControlObjectName(UINT id) {
    return QString("control%1").arg(id);
}
