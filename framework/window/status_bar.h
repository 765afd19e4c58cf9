// The status bar: panes laid out left to right, text panes (ID_SEPARATOR)
// a quarter of the screen wide, indicator panes as wide as their text. The
// first pane stretches over what is left unless its style says otherwise.
#pragma once

#include "framework/window/wnd.h"

#include <string>
#include <vector>

class CFrameWnd;
class QLabel;

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CWnd {
  public:
    BOOL Create(CFrameWnd* parent, DWORD style, UINT id);
    // Indicator panes show their id's string. FALSE without a window.
    BOOL SetIndicators(const UINT* ids, int count);

    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    // update repaints the pane at once.
    BOOL SetPaneText(int index, const std::string& text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int index, CRect* rect) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }

    // The bar's window text is pane 0's text.
    void SetWindowText(const std::string& text) override;

    // Places the panes for the bar's width.
    void Layout();

  private:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        QLabel* label;
    };
    std::vector<Pane> m_panes;
};
