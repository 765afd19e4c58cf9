// The viewer's main window: menu, toolbar, status bar with a progress bar
// over its page pane, and the options pane beside it. A second start of
// the program finds it by its caption and hands over the new job with
// WM_ACTIVATE_INSTANCE.
#pragma once

#include "framework/window/frame_wnd.h"
#include "framework/window/progress_ctrl.h"
#include "framework/window/status_bar.h"
#include "framework/window/tool_bar.h"
#include "viewer/watermark/option_settings_dlg.h"

#include <string>

class CMainFrame : public CFrameWnd {
  public:
    CMainFrame();

    // Opens maximized, the frame's title first in the caption.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The date notice, the new job's pages, a redraw, the window forward.
    LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);
    // Shows the options pane when hidden, hides it when shown.
    void OnViewOptions();
    void OnUpdateViewOptions(CCmdUI* cmdUI);
    // Export progress: text in pane 0 (none clears it), the bar over pane 1
    // shown for 1 to 100 and hidden otherwise. Safe from any thread.
    void ShowProgress(const char* text, int percent);
    // Sets one pane's text and repaints it at once.
    void SetStatusPaneText(int pane, const std::string& text);
    void OnSize(UINT type, int cx, int cy) override;

    COptionSettingsDlg m_dlgOptions;
    CMenu m_menu;
    CProgressCtrl m_wndProgress;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

  protected:
    int OnCreate(CREATESTRUCT* cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void ApplyProgress(const std::string& text, int percent);
};
