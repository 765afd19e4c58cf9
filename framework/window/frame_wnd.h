// The frame window: a main window with menu bar, toolbars, status bar and
// one view as its client area. Commands from its menus, keys and buttons
// travel the active view, the view's document, the frame and the
// application, in that order.
#pragma once

#include "framework/window/menu.h"
#include "framework/window/wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CDocument;
class CView;
class CToolBar;
class CStatusBar;
struct AcceleratorTable;

struct CREATESTRUCT {
    DWORD style = 0;
};

// What the frame's creation makes for its client area.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    std::function<std::unique_ptr<CView>()> m_newView;
};

class CFrameWnd : public CWnd {
  public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window with the title from string resourceId (its first
    // line), the menu and accelerators of that id, then runs OnCreate.
    // FALSE when PreCreateWindow or OnCreate fails or the window cannot be
    // registered.
    virtual BOOL LoadFrame(UINT resourceId, CCreateContext* context = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The first showing honours WS_MAXIMIZE.
    BOOL ShowWindow(int command) override;

    CView* GetActiveView() const { return m_view.get(); }
    CDocument* GetActiveDocument() const;
    // The view's initial update and the caption, once the document is ready.
    void InitialUpdateFrame();
    // Caption: the title, and with FWS_ADDTOTITLE " - " and the document's.
    void OnUpdateFrameTitle();
    const std::string& GetTitle() const { return m_strTitle; }

    std::vector<CCmdTarget*> GetCommandRoute() override;
    // Updates the toolbars' buttons; the application calls it when idle.
    void OnIdleUpdateCmdUI();

    // Replaces the menu bar's popups; the menu must outlive its use.
    void SetMenu(CMenu* menu);
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CToolBar* bar);
    // Toolbars and the status bar register themselves by id, for Show/Hide.
    void AddControlBar(UINT id, CWnd* bar);
    CWnd* GetControlBar(UINT id) const;
    void ShowControlBar(CWnd* bar, BOOL show);
    // Pane 0 of the status bar.
    void SetMessageText(const std::string& text);

    // Called by the window for size changes and status prompts.
    virtual void OnSize(UINT type, int cx, int cy);
    void OnStatusTip(const std::string& tip);

  protected:
    // The default makes the view from the creation context; -1 fails.
    virtual int OnCreate(CREATESTRUCT* cs);
    // Closing the main window ends the program's message loop.
    void OnClose() override;

    std::string m_strTitle;
    DWORD m_dwStyle = 0;

  private:
    void OnToggleControlBar(UINT id);

    CCreateContext* m_pContext = nullptr;
    std::unique_ptr<CView> m_view;
    CMenu m_defaultMenu;
    const AcceleratorTable* m_pAccelerators = nullptr;
    std::unique_ptr<QObject> m_keyFilter;
    std::map<UINT, CWnd*> m_controlBars;
    DWORD m_dwDockStyle = 0;
    bool m_bShown = false;
};
