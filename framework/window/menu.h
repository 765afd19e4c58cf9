// A menu built from a menu resource, with images beside the items whose
// commands have toolbar buttons; each item's action carries its command id
// as data. Before a popup opens, each item's enabled
// and checked state comes from the update handlers of its owner's route.
#pragma once

#include "framework/window/command_actions.h"
#include "framework/window/geometry.h"
#include "platform/base/wintypes.h"

#include <QMetaObject>
#include <QPointer>
#include <initializer_list>
#include <vector>

class CWnd;
class QAction;
class QMenu;
class QMenuBar;

class CMenu {
  public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu();

    // FALSE when there is no such menu resource.
    BOOL LoadMenu(UINT id);
    // Item images from these toolbar resources; TRUE when any was found.
    BOOL LoadToolbars(std::initializer_list<UINT> toolbarIds);

    // Puts the popups on a frame's menu bar; their commands go to owner.
    void AttachToMenuBar(QMenuBar* bar, CWnd* owner);
    // Shows popup index at a screen point until an item is chosen or the
    // popup closes; the chosen command goes to owner. FALSE without a popup.
    BOOL TrackPopupMenu(int index, CPoint screenPoint, CWnd* owner);

    int GetPopupCount() const { return static_cast<int>(m_popups.size()); }
    QMenu* GetPopup(int index) const;

  private:
    struct Popup {
        QPointer<QMenu> menu;
        std::vector<CommandAction> items;
        std::vector<QMetaObject::Connection> connections;
    };
    void Clear();
    void Wire(Popup& popup, CWnd* owner);

    std::vector<Popup> m_popups;
};
