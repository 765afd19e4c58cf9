/*
 * Wraps a dialog's QLineEdit so that typed characters can be filtered before the control inserts
 * them. SubclassDlgItem takes the control over and hooks its key presses, passing single
 * characters to OnChar, where a derived class can handle them itself. The text, selection and
 * caret methods go straight to the QLineEdit; while none is attached they do nothing or return an
 * empty string or 0.
 */
#include "framework/dialog/edit.h"

#include "framework/window/event_hook.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

QLineEdit* LineEditOf(const CWnd* edit) {
    return qobject_cast<QLineEdit*>(edit->GetWidget());
}

} // namespace

BOOL CEdit::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CWnd::SubclassDlgItem(id, parent) || !LineEditOf(this))
        return FALSE;
    new EventHook(GetWidget(), [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without a character (arrows, Delete) never reach OnChar.
        if (text.size() != 1 || text[0].unicode() == 0x7F)
            return false;
        return OnChar(text[0].unicode()) != FALSE;
    });
    return TRUE;
}

void CEdit::SetWindowText(const std::string& text) {
    if (QLineEdit* edit = LineEditOf(this))
        edit->setText(QString::fromStdString(text));
}

std::string CEdit::GetWindowText() const {
    QLineEdit* edit = LineEditOf(this);
    return edit ? edit->text().toStdString() : std::string();
}

void CEdit::SetSel(int start, int end) {
    if (QLineEdit* edit = LineEditOf(this)) {
        if (end < 0)
            end = static_cast<int>(edit->text().size());
        // Qt takes a start and a length, so (2, 5) selects three characters; with "hello", (0, -1)
        // becomes (0, 5).
        edit->setSelection(start, end - start);
    }
}

void CEdit::ReplaceSel(const std::string& text) {
    if (QLineEdit* edit = LineEditOf(this))
        edit->insert(QString::fromStdString(text));
}

void CEdit::SetCaret(int position) {
    if (QLineEdit* edit = LineEditOf(this))
        edit->setCursorPosition(position);
}

int CEdit::GetCaret() const {
    QLineEdit* edit = LineEditOf(this);
    return edit ? edit->cursorPosition() : 0;
}

BOOL CEdit::OnChar(UINT) {
    return FALSE;
}
