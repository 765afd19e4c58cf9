/*
 * Turns a message-box call with Win32-style flags into a modal Qt dialog and the user's answer
 * back into an ID code. InstallGuiMessageBox registers ShowDialog as the sink; the type bits of a
 * call it receives then select the icon, the buttons and the default button. The list from
 * ButtonsOf serves both ways, for adding the buttons and for mapping the chosen one to its id.
 */
#include "framework/app/gui_message_box.h"

#include "platform/user/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct Button {
    int id;
    QMessageBox::StandardButton qt;
};

std::vector<Button> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_YESNOCANCEL:
        return {
            {IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    default:
        return {{IDOK, QMessageBox::Ok}};
    }
}

int ShowDialog(const orvella::MessageBoxCall& call) {
    QMessageBox box(IconOf(call.type), QString::fromStdString(call.caption),
                    QString::fromStdString(call.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<Button> buttons = ButtonsOf(call.type);
    for (const Button& button : buttons)
        box.addButton(button.qt);
    // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 (0x100) gives index 1,
    // which is No in a Yes/No box. An index past the end of the list leaves the choice to Qt.
    size_t defaultIndex = (call.type & MB_DEFMASK) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].qt);
    auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& button : buttons)
        if (button.qt == chosen)
            return button.id;
    // Closed by its close box: Cancel where there is one, else the only button.
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}

} // namespace

void InstallGuiMessageBox() {
    orvella::SetMessageBoxSink(ShowDialog);
}
