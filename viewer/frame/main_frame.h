// The viewer's main window. A second start of the program finds it by its
// caption and hands over the new job with WM_ACTIVATE_INSTANCE.
#pragma once

#include "framework/window/wnd.h"

class CMainFrame : public CWnd {
  public:
    // Creates the window with the caption of the document template
    // resourceId; FALSE when it cannot be registered.
    BOOL LoadFrame(unsigned resourceId);

    LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
