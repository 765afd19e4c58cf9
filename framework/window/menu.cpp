/*
 * Turns a menu resource into Qt popups and connects them to the window that receives their
 * commands. LoadMenu builds the popups, LoadToolbars adds icons to the items already there, and so
 * has to come after it. AttachToMenuBar and TrackPopupMenu each give a popup its parent and wire
 * it to the owner just before use.
 */
#include "framework/window/menu.h"

#include "framework/res/command_strings.h"
#include "framework/res/resource_tables.h"
#include "framework/res/standard_ids.h"
#include "framework/window/toolbar_images.h"
#include "framework/window/wnd.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>

namespace {

void ShowStatusTip(CWnd* owner, const QString& tip) {
    if (QWidget* widget = owner->GetWidget()) {
        // sendEvent returns only after the event is handled, so the event can live on the stack.
        QStatusTipEvent event(tip);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace

CMenu::~CMenu() {
    Clear();
}

void CMenu::Clear() {
    // A popup's Qt parent may have deleted it already. The QPointer is null then, and deleting
    // null does nothing.
    for (Popup& popup : m_popups)
        delete popup.menu.data();
    m_popups.clear();
}

BOOL CMenu::LoadMenu(UINT id) {
    const MenuResource* resource = FindMenuResource(id);
    if (!resource)
        return FALSE;
    // The old popups go only once the resource is found, so a failed load keeps the present menu.
    Clear();
    for (const PopupResource& popupResource : resource->popups) {
        Popup popup{new QMenu(QString::fromUtf8(popupResource.text)), {}, {}};
        for (const MenuItemResource& item : popupResource.items) {
            // An item without text stands for a separator and gets no action in the list.
            if (!item.text) {
                popup.menu->addSeparator();
                continue;
            }
            QAction* action = popup.menu->addAction(QString::fromUtf8(item.text));
            action->setStatusTip(QString::fromStdString(CommandPrompt(item.id)));
            action->setData(item.id);
            popup.items.push_back({item.id, action});
        }
        m_popups.push_back(std::move(popup));
    }
    return TRUE;
}

BOOL CMenu::LoadToolbars(std::initializer_list<UINT> toolbarIds) {
    BOOL found = FALSE;
    for (UINT toolbarId : toolbarIds) {
        std::unordered_map<UINT, QPixmap> images = LoadToolbarImages(toolbarId);
        // Counts images found in the toolbar, whether or not a menu item uses them.
        found |= !images.empty();
        for (Popup& popup : m_popups)
            for (CommandAction& item : popup.items)
                if (auto image = images.find(item.id); image != images.end())
                    item.action->setIcon(QIcon(image->second));
    }
    return found;
}

void CMenu::Wire(Popup& popup, CWnd* owner) {
    // A popup can be wired many times. Without this, one shown for the third time would send its
    // command three times.
    for (const QMetaObject::Connection& connection : popup.connections)
        QObject::disconnect(connection);
    popup.connections.clear();
    QMenu* menu = popup.menu;
    // The handlers keep their own copy of the list, so they do not depend on the popup's place in
    // m_popups.
    std::vector<CommandAction> items = popup.items;
    popup.connections.push_back(QObject::connect(
        menu, &QMenu::aboutToShow, menu, [items, owner] { UpdateCommandActions(owner, items); }));
    popup.connections.push_back(
        QObject::connect(menu, &QMenu::triggered, menu, [items, owner](QAction* action) {
            for (const CommandAction& item : items)
                if (item.action == action)
                    owner->SendMessage(WM_COMMAND, item.id, 0);
        }));
    popup.connections.push_back(
        QObject::connect(menu, &QMenu::hovered, menu,
                         [owner](QAction* action) { ShowStatusTip(owner, action->statusTip()); }));
    // The empty tip brings back the owner's idle prompt when the popup closes.
    popup.connections.push_back(QObject::connect(menu, &QMenu::aboutToHide, menu,
                                                 [owner] { ShowStatusTip(owner, QString()); }));
}

void CMenu::AttachToMenuBar(QMenuBar* bar, CWnd* owner) {
    for (Popup& popup : m_popups) {
        // Passing the flags along keeps the menu a popup window; setParent with the parent alone
        // would reset them.
        popup.menu->setParent(bar, popup.menu->windowFlags());
        bar->addMenu(popup.menu);
        Wire(popup, owner);
    }
}

BOOL CMenu::TrackPopupMenu(int index, CPoint screenPoint, CWnd* owner) {
    if (index < 0 || index >= GetPopupCount() || !owner || !owner->GetWidget())
        return FALSE;
    Popup& popup = m_popups[index];
    popup.menu->setParent(owner->GetWidget(), popup.menu->windowFlags());
    Wire(popup, owner);
    popup.menu->exec(QPoint(screenPoint.x, screenPoint.y));
    // TRUE says that the popup was shown, not that an item was chosen.
    return TRUE;
}

QMenu* CMenu::GetPopup(int index) const {
    return index >= 0 && index < GetPopupCount() ? m_popups[index].menu.data() : nullptr;
}
