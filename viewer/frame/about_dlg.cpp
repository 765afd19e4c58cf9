/*
 * Shows the About box and turns two of its items into links whose visible text is also their
 * target.
 */
#include "viewer/frame/about_dlg.h"

#include "viewer/res/product_info.h"
#include "viewer/res/strings.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Holds a reference, so the loop sets up the dialog's own members.
    struct Link {
        CHyperLink& link;
        UINT id;
        const char* target;
    } links[] = {{m_linkMail, IDC_ABOUT_MAIL, kProductSupportMail},
                 {m_linkWeb, IDC_ABOUT_WEB, kProductWebPage}};
    for (Link& l : links) {
        // Comes first: the link has no window to take text before this.
        l.link.SubclassDlgItem(l.id, this);
        l.link.SetWindowText(l.target);
        l.link.SetURL(l.target);
        l.link.SetUnderline(FALSE);
    }
    return TRUE;
}

void OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}
