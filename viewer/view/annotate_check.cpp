/*
 * Looks for an open annotation dialog first among the top-level window titles, then, when none
 * matches, by a named mutex.
 */
#include "viewer/view/annotate_check.h"

#include "platform/kernel/handles.h"
#include "platform/sync/named_mutex.h"
#include "platform/user/window_registry.h"

#include <cstring>

namespace {

BOOL CALLBACK FindTitle(HWND window, LPARAM found) {
    char title[260] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::strcmp(title, "Annotate Document") != 0)
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    // FALSE ends the enumeration, so the match is reported through found.
    return FALSE;
}

} // namespace

bool FindAnnotateDialog() {
    bool found = false;
    EnumWindows(FindTitle, reinterpret_cast<LPARAM>(&found));
    if (found)
        return true;
    HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "CAnnotateEMFDlg");
    if (!mutex)
        return false;
    // Only the mutex's existence matters; it is never waited on.
    CloseHandle(mutex);
    return true;
}
