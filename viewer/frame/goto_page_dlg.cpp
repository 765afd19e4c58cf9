/*
 * Ties the page number and the prompt to their controls through DoDataExchange, which serves both
 * filling the dialog and reading it back.
 */
#include "viewer/frame/goto_page_dlg.h"

#include "viewer/frame/int_field.h"
#include "viewer/res/strings.h"

CGotoPageDlg::CGotoPageDlg(CWnd* parent) : CDialog(IDD_GOTO_PAGE, parent) {}

BOOL CGotoPageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editPage.Attach(IDC_GOTO_PAGE, this, NUMBER_EDIT_DIGITS);
    return TRUE;
}

void CGotoPageDlg::DoDataExchange(CDataExchange* dx) {
    ExchangeIntField(dx, IDC_GOTO_PAGE, m_nPage);
    DDX_Text(dx, IDC_GOTO_INFO, m_strInfo);
    DDV_MaxChars(dx, m_strInfo, 200);
}
