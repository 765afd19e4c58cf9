/*
 * Makes a dialog's label act as a link that opens its target through the shell. SubclassDlgItem
 * hooks the label's events: hovering changes its colour and a left-button release calls
 * FollowLink. ApplyStyle derives the label's look from the hover, visited and underline flags, so
 * code that changes one of them calls it afterwards.
 */
#include "framework/dialog/hyper_link.h"

#include "framework/window/event_hook.h"
#include "framework/window/message_beep.h"
#include "platform/shell/shell_execute.h"
#include "platform/user/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <cstdint>

BOOL CHyperLink::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CWnd::SubclassDlgItem(id, parent))
        return FALSE;
    GetWidget()->setCursor(Qt::PointingHandCursor);
    new EventHook(GetWidget(), [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            m_bHover = event->type() == QEvent::Enter;
            ApplyStyle();
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            FollowLink();
            return true;
        default:
            return false;
        }
    });
    ApplyStyle();
    return TRUE;
}

void CHyperLink::SetWindowText(const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(GetWidget()))
        label->setText(QString::fromStdString(text));
}

std::string CHyperLink::GetWindowText() const {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    return label ? label->text().toStdString() : std::string();
}

void CHyperLink::SetURL(const std::string& target) {
    m_strURL = target;
    // The tooltip needs an attached label, so call this after SubclassDlgItem to have it show the
    // target.
    if (QWidget* widget = GetWidget())
        widget->setToolTip(QString::fromStdString(target));
}

void CHyperLink::SetUnderline(BOOL underline) {
    m_bUnderline = underline;
    ApplyStyle();
}

BOOL CHyperLink::FollowLink() {
    HINSTANCE result = ShellExecuteA(nullptr, "open", m_strURL.c_str(), nullptr, nullptr, 1);
    auto code = reinterpret_cast<std::intptr_t>(result);
    // By the ShellExecute convention, values above 32 mean success and the rest are error codes: a
    // result of 2 leads to the message with "(error 2)" and leaves m_bVisited as it was.
    if (code > 32) {
        m_bVisited = TRUE;
        ApplyStyle();
        return TRUE;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    std::string text = "Unable to open '" + m_strURL + "' (error " + std::to_string(code) + ").";
    MessageBoxA(nullptr, text.c_str(), "Link", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CHyperLink::ApplyStyle() {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label)
        return;
    // Hovering outranks visited, so the highlight colour shows under the mouse and purple or blue
    // returns on leaving.
    QColor color = m_bHover     ? QApplication::palette().color(QPalette::Highlight)
                   : m_bVisited ? QColor(128, 0, 128)
                                : QColor(0, 0, 255);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    font.setUnderline(m_bUnderline != FALSE);
    label->setFont(font);
}
