// A link in a dialog: a static control that draws its text in link colours
// (blue, purple once visited, the highlight colour under the mouse), shows
// a hand cursor and its target as tooltip, and opens the target with the
// shell when clicked.
#pragma once

#include "framework/window/wnd.h"

#include <string>

class CHyperLink : public CWnd {
  public:
    BOOL SubclassDlgItem(UINT id, CWnd* parent) override;
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    // The target is also the tooltip.
    void SetURL(const std::string& target);
    const std::string& GetURL() const { return m_strURL; }
    void SetUnderline(BOOL underline);
    BOOL IsVisited() const { return m_bVisited; }
    // Opens the target as a click does. On failure it beeps and says why.
    BOOL FollowLink();

  private:
    void ApplyStyle();

    std::string m_strURL;
    BOOL m_bUnderline = TRUE;
    BOOL m_bVisited = FALSE;
    bool m_bHover = false;
};
