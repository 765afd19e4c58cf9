// A window of the application: a title in the session's window registry and
// a message procedure, so other processes can find it and send it messages.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

class CWnd {
  public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    // Registers the window under its title; FALSE when that fails.
    BOOL CreateTopLevel(const std::string& title);
    BOOL DestroyWindow();
    BOOL ShowWindow(int command);
    void UpdateWindow() {}
    BOOL IsWindowVisible() const { return m_bVisible; }
    void SetWindowText(const std::string& title);
    std::string GetWindowText() const;

    HWND m_hWnd = nullptr;

  protected:
    // Runs on the user-interface thread for every message sent or posted.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    BOOL m_bVisible = FALSE;
};
