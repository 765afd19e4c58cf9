#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/process/tick_count.h"
#include "platform/resources/resources.h"
#include "platform/sync/named_mutex.h"
#include "platform/user/window_registry.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const UINT kTitleStringId = 57344;

// A first copy registers its window only after its own intake; a job handed
// over before then would wait unseen in the queue until the exit purges it.
constexpr DWORD kWindowWaitMs = 15000;
constexpr DWORD kWindowPollMs = 200;
bool g_reachedInstance = false;

} // namespace

BOOL CALLBACK EnumWindowsProc(HWND hwnd, LPARAM lParam) {
    const char* title = reinterpret_cast<const char*>(lParam);
    if (!title)
        return FALSE;
    char text[260] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    WriteDebugLog("EnumWindowsProc: %s\n", text);
    if (std::strstr(text, title)) {
        SendMessageA(hwnd, WM_ACTIVATE_INSTANCE, 0, 0);
        g_reachedInstance = true;
    }
    return TRUE;
}

BOOL CPellixApp::CheckPreviousInstance() {
    // The mutex alone tells the first copy: of starts at the same moment
    // exactly one creates it. A count of starts beside it could make the
    // creator count second and leave no first copy at all.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Zandor Printer");
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return TRUE; // kept open for the life of the process: it marks a running viewer
    // Not held while waiting below: should the first copy end meanwhile, the
    // next start must become the first copy.
    CloseHandle(mutex);

    // At most 263 characters in a zeroed 264-byte buffer.
    char title[264] = {};
    LoadStringA(orvella::GetResourceModule(), kTitleStringId, title, sizeof title);
    WriteDebugLog("CheckPreviousInstance: %s\n", title);
    for (DWORD waited = 0;; waited += kWindowPollMs) {
        EnumWindows(EnumWindowsProc, reinterpret_cast<LPARAM>(title));
        if (g_reachedInstance || waited >= kWindowWaitMs)
            break;
        Sleep(kWindowPollMs);
    }
    // A second copy ends here, with no clean-up of its own.
    std::fflush(nullptr);
    _exit(0);
}
