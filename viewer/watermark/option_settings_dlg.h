// The options pane: a small modeless window beside the main window that
// holds the sheet decorations the painter reads. Until its controls come,
// the pane is an empty window and the settings keep their first values.
#pragma once

#include "framework/dialog/dialog.h"

class COptionSettingsDlg : public CDialog {
  public:
    COptionSettingsDlg();

    // 0 None, 1 Separator, 2 Frame.
    int m_nBorderType = 1;
    // 0 None, then the corners and centres of top and bottom.
    int m_nPageNumberPos = 0;
    // 0 None, 1 Small, 2 Medium, 3 Large, 4 Center.
    int m_nMarginType = 0;
    // 0 none, k the k-th watermark definition.
    int m_nWatermark = 0;
    // The number printed on the first page.
    int m_nStartPage = 1;
};
