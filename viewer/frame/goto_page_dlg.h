// The Go To dialog: a prompt, and the number of the sheet to go to.
#pragma once

#include "framework/dialog/dialog.h"
#include "viewer/frame/number_edit.h"

#include <string>

class CGotoPageDlg : public CDialog {
  public:
    explicit CGotoPageDlg(CWnd* parent = nullptr);

    CNumberEdit m_editPage;
    // The number entered; the caller keeps it in range.
    int m_nPage = 1;
    // The prompt, at most 200 characters.
    std::string m_strInfo;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
