/*
 * Moves an integer between an edit control and a variable, in the direction m_bSaveAndValidate
 * gives. Text read back passes through ParseIntField, and the variable changes only when that
 * yields a number.
 */
#include "viewer/frame/int_field.h"

#include "framework/app/afx_message_box.h"
#include "framework/dialog/dialog.h"
#include "platform/user/message_box.h"
#include "viewer/res/strings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<int> ParseIntField(const std::string& text) {
    std::string field = text.substr(0, 31);
    size_t start = 0;
    while (start < field.size() && IsBlank(field[start]))
        ++start;
    const char* begin = field.c_str() + start;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    // Out-of-range input is clamped, not refused: 3000000000 becomes 2147483647.
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    // strtoll also returns 0 when it finds no digits, so a zero counts only if the text starts
    // with 0: "abc" is refused, "007" gives 7.
    if (value == 0 && *begin != '0')
        return std::nullopt;
    while (*end && IsBlank(*end))
        ++end;
    if (*end)
        return std::nullopt;
    return static_cast<int>(value);
}

void ExchangeIntField(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed)
        return;
    dx->PrepareEditCtrl(id);
    CDialog* dialog = dx->m_pDlgWnd;
    if (!dx->m_bSaveAndValidate) {
        std::string formatted = std::to_string(value);
        // Text that already matches is left alone.
        if (dialog->GetDlgItemText(id) != formatted)
            dialog->SetDlgItemText(id, formatted);
        return;
    }
    std::string text = dialog->GetDlgItemText(id);
    if (std::optional<int> number = ParseIntField(text)) {
        value = *number;
        return;
    }
    // An empty field fails the exchange without a message.
    if (!text.empty())
        AfxMessageBox(LoadStringOr(IDS_PARSE_INT, "Please enter an integer."), MB_OK);
    dx->Fail();
}
