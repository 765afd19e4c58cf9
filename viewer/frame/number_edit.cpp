/*
 * Screens typed characters in an edit control. OnChar turns the character into a class bit and
 * tests it against the mask set by Attach; a refused one goes to OnBadInput, an accepted one is
 * left to the edit control, and a minus sign is inserted here. Returning TRUE means the character
 * is dealt with, FALSE lets the control insert it.
 */
#include "viewer/frame/number_edit.h"

#include "framework/res/standard_ids.h"
#include "framework/window/message_beep.h"

#include <QChar>

namespace {

// Control characters pass whatever the mask says.
WORD ClassOf(UINT character) {
    // Tested first, or the minus sign would fall into NUMBER_EDIT_OTHERS.
    if (character == '-')
        return NUMBER_EDIT_MINUS;
    // All bits are set, so Backspace (8) matches any mask that has at least one class.
    if (character < 32)
        return 0xFFFF;
    QChar c(static_cast<char16_t>(character));
    if (c.isLetter())
        return NUMBER_EDIT_LETTERS;
    // Letters are already gone here, so only numbers are left.
    if (c.isLetterOrNumber())
        return NUMBER_EDIT_DIGITS;
    return NUMBER_EDIT_OTHERS;
}

} // namespace

BOOL CNumberEdit::Attach(UINT id, CWnd* parent, WORD allowed) {
    m_wAllowed = allowed;
    return SubclassDlgItem(id, parent);
}

void CNumberEdit::OnBadInput() {
    CWnd* parent = GetParent();
    LRESULT answer = parent ? parent->SendMessage(WM_COMMAND,
                                                  MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()),
                                                             NUMBER_EDIT_BAD_INPUT),
                                                  reinterpret_cast<LPARAM>(this))
                            : 0;
    if (answer != -1)
        MessageBeep(MB_SIMPLE_BEEP);
}

BOOL CNumberEdit::OnChar(UINT character) {
    if (!(ClassOf(character) & m_wAllowed)) {
        OnBadInput();
        return TRUE;
    }
    if (character != '-')
        return FALSE;
    std::string before = GetWindowText();
    // A second leading minus is swallowed without notifying the parent.
    if (!before.empty() && before[0] == '-')
        return TRUE;
    int caret = GetCaret();
    // The control inserts at the caret and the result is checked: with "12" and the caret at 2 the
    // text becomes "12-", so "12" and caret 2 are put back.
    ReplaceSel("-");
    if (GetWindowText().rfind('-', 0) != 0) {
        SetWindowText(before);
        SetCaret(caret);
    }
    return TRUE;
}
