/*
 * Builds a dialog's child widgets from its resource and places them in pixels. BuildDialog sets
 * the title and a fixed size, then makes one widget per control with the helper for its kind,
 * positions it and names it. CDialog later finds controls by that name, and button clicks come
 * back through the handler with the control's id. Sizes are computed once from the dialog's
 * current font, so a font change must come before the build.
 */
#include "framework/dialog/dialog_builder.h"

#include "framework/res/resource_tables.h"
#include "framework/window/wnd.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QWidget* MakeStatic(const ControlResource& control, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(control.text ? control.text : ""), parent);
    // Without this Qt may take text that looks like markup for rich text.
    label->setTextFormat(Qt::PlainText);
    Qt::Alignment horizontal = control.style & SS_CENTER  ? Qt::AlignHCenter
                               : control.style & SS_RIGHT ? Qt::AlignRight
                                                          : Qt::AlignLeft;
    Qt::Alignment vertical = control.style & SS_CENTERIMAGE ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(horizontal | vertical);
    label->setWordWrap(true);
    return label;
}

QWidget* MakeEdit(const ControlResource& control, QWidget* parent) {
    if (control.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly((control.style & ES_READONLY) != 0);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly((control.style & ES_READONLY) != 0);
    return edit;
}

QWidget* MakeButton(const ControlResource& control, QWidget* parent,
                    const ButtonHandler& onButton) {
    auto* button = new QPushButton(QString::fromUtf8(control.text ? control.text : ""), parent);
    button->setDefault((control.style & BS_DEFPUSHBUTTON) != 0);
    // Qt makes push buttons in a dialog auto-default, and then the focused one would take Enter in
    // place of the template's default button.
    button->setAutoDefault(false);
    int id = control.id;
    QObject::connect(button, &QPushButton::clicked, parent, [onButton, id] { onButton(id); });
    return button;
}

QWidget* MakeIcon(QWidget* parent) {
    auto* label = new QLabel(parent);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = parent->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    label->setPixmap(icon.pixmap(32, 32));
    return label;
}

} // namespace

QSize DialogUnitsToPixels(const QDialog* dialog, int cx, int cy) {
    QFontMetrics metrics = dialog->fontMetrics();
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Dividing the width of 52 letters by 26 gives twice the average, which the rest halves with
    // rounding. An alphabet 364 pixels wide gives 14, then 15 / 2 = 7; with a height of 16, 100 by
    // 50 units become 175 by 100 pixels.
    int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    int baseY = metrics.height();
    return QSize(cx * baseX / 4, cy * baseY / 8);
}

void BuildDialog(QDialog* dialog, const DialogResource& resource, const ButtonHandler& onButton) {
    dialog->setWindowTitle(QString::fromUtf8(resource.caption));
    dialog->setFixedSize(DialogUnitsToPixels(dialog, resource.cx, resource.cy));
    for (const ControlResource& control : resource.controls) {
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::Static:
            widget = MakeStatic(control, dialog);
            break;
        case ControlKind::Edit:
            widget = MakeEdit(control, dialog);
            break;
        case ControlKind::Button:
            widget = MakeButton(control, dialog, onButton);
            break;
        case ControlKind::Icon:
            widget = MakeIcon(dialog);
            break;
        }
        QSize origin = DialogUnitsToPixels(dialog, control.x, control.y);
        QSize size = DialogUnitsToPixels(dialog, control.cx, control.cy);
        // The icon is drawn for 32 by 32 pixels at any font size, so the template's size is
        // ignored.
        if (control.kind == ControlKind::Icon)
            size = QSize(32, 32);
        widget->setGeometry(origin.width(), origin.height(), size.width(), size.height());
        // A negative id leaves the control unnamed, so GetDlgItem cannot find it.
        if (control.id >= 0)
            widget->setObjectName(ControlObjectName(control.id));
    }
}
