// The About box with the product's web page and support mail links.
#pragma once

#include "framework/dialog/dialog.h"
#include "framework/dialog/hyper_link.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();

    CHyperLink m_linkMail;
    CHyperLink m_linkWeb;

  protected:
    BOOL OnInitDialog() override;
};

// Application command 57664: the About box, modally.
void OnAppAbout();
