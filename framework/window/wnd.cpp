#include "framework/window/wnd.h"

#include "platform/user/window_registry.h"

CWnd::~CWnd() {
    DestroyWindow();
}

BOOL CWnd::CreateTopLevel(const std::string& title) {
    m_hWnd = orvella::RegisterTopLevelWindow(
        title.c_str(), [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
            return WindowProc(message, wParam, lParam);
        });
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    return ::DestroyWindow(hwnd);
}

BOOL CWnd::ShowWindow(int command) {
    BOOL wasVisible = m_bVisible;
    m_bVisible = command != SW_HIDE;
    return wasVisible;
}

void CWnd::SetWindowText(const std::string& title) {
    if (m_hWnd)
        SetWindowTextA(m_hWnd, title.c_str());
}

std::string CWnd::GetWindowText() const {
    char text[1024] = {};
    if (m_hWnd)
        GetWindowTextA(m_hWnd, text, sizeof text);
    return text;
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}
