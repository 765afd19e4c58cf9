// An edit control of a dialog, taken over from the dialog's own control.
#pragma once

#include "framework/window/wnd.h"

class CEdit : public CWnd {
  public:
    // Also routes the control's typed characters to OnChar.
    BOOL SubclassDlgItem(UINT id, CWnd* parent) override;

    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    // Selects from start to end; (0, -1) selects everything.
    void SetSel(int start, int end);
    // Inserts text at the caret in place of the selection, as typing does.
    void ReplaceSel(const std::string& text);
    // The caret's place, with nothing selected.
    void SetCaret(int position);
    int GetCaret() const;

  protected:
    // A typed character (code below 32 for control keys such as
    // backspace). TRUE when handled here; FALSE lets the control insert it.
    virtual BOOL OnChar(UINT character);
};
