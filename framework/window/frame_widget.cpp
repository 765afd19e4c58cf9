/*
 * Passes what happens to the Qt main window on to its CFrameWnd, as direct calls for size and
 * status tips and as messages for closing and accelerator commands. The filter sees events before
 * their target does, and returning true there keeps the key from the focused widget.
 */
#include "framework/window/frame_widget.h"

#include "framework/res/standard_ids.h"
#include "framework/window/accelerators.h"
#include "framework/window/frame_wnd.h"
#include "platform/user/window_registry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusTipEvent>

FrameWidget::FrameWidget(CFrameWnd* frame) : m_frame(frame) {}

bool FrameWidget::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        m_frame->OnStatusTip(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(event);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The frame decides; the widget never closes itself.
    event->ignore();
    m_frame->SendMessage(WM_CLOSE);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    m_frame->OnSize(isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, event->size().width(),
                    event->size().height());
}

AcceleratorFilter::AcceleratorFilter(CFrameWnd* frame, const AcceleratorTable* table)
    : m_frame(frame), m_table(table) {}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A dialog is a window of its own, so its widgets fail this test.
    if (static_cast<QWidget*>(watched)->window() != m_frame->GetWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    UINT command = MatchAccelerator(*m_table, key->key(), key->modifiers(), key->text());
    if (command == 0)
        return false;
    // The 1 in the high word marks the command as coming from an accelerator, as WM_COMMAND
    // defines it.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 1), 0);
    return true;
}
