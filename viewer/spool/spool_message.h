// The spool intake's messages: a box owned by the main window when there is
// one (the intake runs before it exists at start-up), with the information
// icon and the system's caption.
#pragma once

#include "platform/base/wintypes.h"

void ShowSpoolMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A box of the intake, owned as above. In auto-save mode nobody would answer
// it and the calling program would wait: the text goes to the log instead
// and the answer is IDOK.
int SpoolMessageBox(const char* text, const char* caption, UINT type);

// The window that owns the intake's boxes: the main window, or none.
HWND SpoolMessageOwner();
