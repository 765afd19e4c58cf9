// A progress bar, as a child window laid over another window's area.
#pragma once

#include "framework/window/wnd.h"

class CProgressCtrl : public CWnd {
  public:
    // WS_VISIBLE in style shows it at once. FALSE without a parent window.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(int lower, int upper);
    int SetPos(int position);
    int GetPos() const;
};
