/*
 * Formats the intake's messages and shows them in a box or, in auto-save mode, writes them to the
 * log. ShowSpoolMessage goes through SpoolMessageBox, so the mode is checked in one place.
 */
#include "viewer/spool/spool_message.h"

#include "framework/app/win_app.h"
#include "framework/window/wnd.h"
#include "platform/user/message_box.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/settings_location.h"

#include <cstdarg>
#include <cstdio>

HWND SpoolMessageOwner() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

void ShowSpoolMessage(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SpoolMessageBox(text, nullptr, MB_ICONINFORMATION);
}

int SpoolMessageBox(const char* text, const char* caption, UINT type) {
    if (IsAutoSaveMode()) {
        WriteDebugLog("%s\n", text);
        return IDOK;
    }
    return MessageBoxA(SpoolMessageOwner(), text, caption, type);
}
