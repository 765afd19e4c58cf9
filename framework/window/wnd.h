// A window of the application: a Qt widget, and for top-level windows a
// title in the session's window registry and a message procedure, so other
// processes can find the window and send it messages.
#pragma once

#include "framework/cmd/cmd_target.h"
#include "framework/window/geometry.h"
#include "framework/window/window_styles.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override;

    // Registers the window under its title; FALSE when that fails.
    BOOL CreateTopLevel(const std::string& title);
    // Unregisters the window and deletes its widget with its children.
    BOOL DestroyWindow();
    // Nonzero when the window was visible before.
    virtual BOOL ShowWindow(int command);
    void UpdateWindow();
    BOOL IsWindowVisible() const;
    // A window's title; a control's text.
    virtual void SetWindowText(const std::string& text);
    virtual std::string GetWindowText() const;
    void Invalidate(BOOL erase = TRUE);
    void GetClientRect(CRect* rect) const;
    // Screen coordinates, frame included.
    void GetWindowRect(CRect* rect) const;
    // Position in the parent's client area (the screen for top-level windows).
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    // insertAfter nullptr puts the window on top (HWND_TOP).
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    void SetActiveWindow();
    // Calls the message procedure directly, on this thread.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The targets this window's commands travel, in order; the default is
    // the window alone.
    virtual std::vector<CCmdTarget*> GetCommandRoute();

    QWidget* GetWidget() const { return m_widget; }
    // The widget of the client area: the window's own, or for a scrolling
    // window the part that shows the content.
    virtual QWidget* GetClientWidget() const { return m_widget; }

    // Takes over the control id of parent's window (a dialog's control).
    // FALSE when parent has no such control.
    virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
    UINT GetDlgCtrlID() const { return m_nDlgCtrlID; }
    CWnd* GetParent() const { return m_pParentWnd; }

    HWND m_hWnd = nullptr;

  protected:
    // The window owns the widget, unless its Qt parent deletes it first.
    void AttachWidget(QWidget* widget) { m_widget = widget; }
    // Runs on the user-interface thread for every message sent or posted.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnClose();
    // WM_COMMAND: wParam holds the id and the notification code; menu items
    // and accelerators (codes 0 and 1) run through the command route.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  private:
    QPointer<QWidget> m_widget;
    UINT m_nDlgCtrlID = 0;
    CWnd* m_pParentWnd = nullptr;
};

// The object name a dialog's control carries, so it can be found by id.
QString ControlObjectName(UINT id);
