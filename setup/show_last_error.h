// Reporting the system's last error in a message box.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

namespace orvella::setup {

// "GetLastError() = %d\n" and the system's text for the code, in a box with
// the caption and an OK button; nothing when the last error is 0.
void ShowLastError(LPCSTR caption);

// The system's text for an error code; "" when it has none.
std::string SystemMessageText(DWORD code);

} // namespace orvella::setup
