// The framework's message box: owned by the main window, with the
// application's title (string 57344 unless the application names one) as
// caption. Without an icon in type it adds the
// framework's default: an exclamation mark for OK and OK/Cancel, a question
// mark for Yes/No and Yes/No/Cancel.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

int AfxMessageBox(const std::string& text, UINT type = 0);
