// Dialogs made from dialog templates, modal or modeless, with data exchange
// between their controls and the dialog's members.
#pragma once

#include "framework/window/wnd.h"

#include <string>

class CDataExchange;
class QDialog;

class CDialog : public CWnd {
  public:
    // Without a parent a modal dialog is owned by the main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog until it ends: IDOK, IDCANCEL (at once without a
    // display), or -1 when the template is missing. The window is gone when it returns; the members
    // keep the data.
    virtual int DoModal();
    // Makes the dialog modeless and hidden; FALSE without the template.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL IsModal() const { return m_bModal; }

    // The default loads the controls from the members. TRUE gives the
    // focus to the first control in the tab order.
    virtual BOOL OnInitDialog();
    // The default saves the controls into the members and ends with IDOK
    // only when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    // Ends a modal dialog with result; hides a modeless one.
    void EndDialog(int result);

    // Runs DoDataExchange in one direction; FALSE when an exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // nullptr when the dialog has no such control.
    QWidget* GetDlgItem(int id) const;
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);

  protected:
    // IDOK and IDCANCEL buttons (and Enter, Escape, the close box) run
    // OnOK and OnCancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    QDialog* MakeWidget(QWidget* owner);

    UINT m_nIDTemplate;
    CWnd* m_pParent;
    bool m_bModal = false;
};

// One run of a dialog's data exchange. After a failure the remaining steps
// of the run do nothing.
class CDataExchange {
  public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control a step works on; Fail puts the focus on it.
    QWidget* PrepareCtrl(int id);
    // Also selects the control's whole text on failure.
    QWidget* PrepareEditCtrl(int id);
    void Fail();

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    BOOL m_bFailed = FALSE;

  private:
    QWidget* m_lastControl = nullptr;
    bool m_bEditLastControl = false;
};

// A control's text and a string member.
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// While saving: more than count characters fail with the framework's
// message.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count);
