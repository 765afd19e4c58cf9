// The toolbar: buttons from a toolbar resource, with tooltips and status-bar
// prompts from the commands' strings. Its buttons' state follows the update
// handlers whenever the program is idle.
#pragma once

#include "framework/window/command_actions.h"
#include "framework/window/wnd.h"

#include <vector>

class CFrameWnd;
class QAction;

class CToolBar : public CWnd {
  public:
    // Buttons are flat and show their tooltips, as Qt's toolbars do;
    // CBRS_GRIPPER lets the user move the bar and CBRS_FLYBY shows the
    // prompts. The bar joins the frame's control bars under id.
    BOOL CreateEx(CFrameWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id);
    // FALSE when the resource does not exist.
    BOOL LoadToolBar(UINT id);
    // The frame sides the bar may dock on (CBRS_ALIGN_*).
    void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle; }
    DWORD GetDockingStyle() const { return m_dwDockStyle; }
    // Sets each button's state from the frame's command route.
    void UpdateButtons();

    // The button of a command, nullptr when the bar has none. Each button's
    // action carries its command id as data.
    QAction* GetButton(UINT id) const;

  private:
    CFrameWnd* m_pFrame = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    std::vector<CommandAction> m_buttons;
};
