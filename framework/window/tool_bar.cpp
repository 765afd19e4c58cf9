/*
 * Builds a Qt toolbar for a frame and fills it from a toolbar resource. CreateEx comes first:
 * LoadToolBar needs its widget and style, and a click goes through the frame it stored, as
 * WM_COMMAND. LoadToolBar keeps each command with its action in one list, which UpdateButtons
 * hands on to refresh their state and GetButton searches.
 */
#include "framework/window/tool_bar.h"

#include "framework/res/command_strings.h"
#include "framework/res/resource_tables.h"
#include "framework/res/standard_ids.h"
#include "framework/window/frame_wnd.h"
#include "framework/window/toolbar_images.h"

#include <QMainWindow>
#include <QToolBar>

BOOL CToolBar::CreateEx(CFrameWnd* parent, DWORD, DWORD style, CRect, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    auto* bar = new QToolBar(parent->GetWidget());
    bar->setObjectName(QString("toolbar%1").arg(id));
    bar->setMovable((style & CBRS_GRIPPER) != 0);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AttachWidget(bar);
    m_pFrame = parent;
    m_dwStyle = style;
    parent->AddControlBar(id, this);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
    auto* bar = static_cast<QToolBar*>(GetWidget());
    const ToolbarResource* resource = FindToolbarResource(id);
    if (!bar || !resource)
        return FALSE;
    // Loading again replaces the earlier buttons. The checks come first, so a failed load leaves
    // the old ones in place.
    bar->clear();
    m_buttons.clear();
    bar->setIconSize(QSize(resource->imageWidth, resource->imageHeight));
    std::unordered_map<UINT, QPixmap> images = LoadToolbarImages(id);
    for (UINT command : resource->buttons) {
        // Id 0 stands for a separator and is not recorded, so GetButton(0) gives nullptr.
        if (command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action =
            bar->addAction(images.contains(command) ? QIcon(images[command]) : QIcon(),
                           QString::fromStdString(CommandTooltip(command)));
        action->setData(command);
        if (m_dwStyle & CBRS_FLYBY)
            action->setStatusTip(QString::fromStdString(CommandPrompt(command)));
        // With the bar as context, Qt drops the connection when the bar is deleted.
        QObject::connect(action, &QAction::triggered, bar,
                         [this, command] { m_pFrame->SendMessage(WM_COMMAND, command, 0); });
        m_buttons.push_back({command, action});
    }
    return TRUE;
}

void CToolBar::UpdateButtons() {
    if (!GetWidget() || !m_pFrame)
        return;
    UpdateCommandActions(m_pFrame, m_buttons);
}

QAction* CToolBar::GetButton(UINT id) const {
    for (const CommandAction& button : m_buttons)
        if (button.id == id)
            return button.action;
    return nullptr;
}
