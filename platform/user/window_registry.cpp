/*
 * Serves the Win32-style window calls for windows of this process and of others alike. A handle
 * becomes a number, which is looked up first among the process's own windows and then among the
 * session's records whose process still runs. Reading calls go through FindOwner, which hides
 * where the answer came from, while registering, retitling and destroying go to the local window
 * functions.
 */
#include "platform/user/window_registry.h"

#include "platform/kernel/last_error.h"
#include "platform/user/local_windows.h"
#include "platform/user/window_records.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

using orvella::user::FindLiveRecord;
using orvella::user::FindLocalWindow;
using orvella::user::IdOf;

namespace {

struct Owner {
    DWORD processId;
    DWORD threadId;
    std::string title;
};

// Whoever owns a live window, this process or another; nothing, with
// ERROR_INVALID_WINDOW_HANDLE, for no window.
std::optional<Owner> FindOwner(HWND hwnd) {
    std::uint64_t id = IdOf(hwnd);
    // A local window is answered without the session's records. Its entry supplies only the thread
    // and title, so the process id is filled in here.
    if (auto local = FindLocalWindow(id))
        return Owner{static_cast<DWORD>(getpid()), local->threadId, std::move(local->title)};
    if (auto record = FindLiveRecord(id))
        return Owner{record->processId, record->threadId, std::move(record->title)};
    return std::nullopt;
}

} // namespace

namespace orvella {

HWND RegisterTopLevelWindow(const char* title, WindowProc proc) {
    return user::HwndOf(user::AddLocalWindow(title, std::move(proc)));
}

} // namespace orvella

BOOL DestroyWindow(HWND hwnd) {
    return orvella::user::RemoveLocalWindow(IdOf(hwnd));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    std::uint64_t id = IdOf(hwnd);
    if (FindLocalWindow(id))
        return orvella::user::SetLocalWindowTitle(id, text);
    // The window is not local, so a live record here means another process owns it.
    if (FindLiveRecord(id))
        SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    if (!text || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied before the lookup, so the caller holds a valid string even when no window is found.
    text[0] = '\0';
    std::optional<Owner> owner = FindOwner(hwnd);
    if (!owner)
        return 0;
    // One byte is kept for the zero: with maxCount 5, a 9-byte title gives 4 copied bytes and the
    // result 4. The check above keeps maxCount - 1 from going negative, which size_t would turn
    // into a huge count.
    size_t count = std::min(owner->title.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(text, owner->title.data(), count);
    text[count] = '\0';
    return static_cast<int>(count);
}

BOOL IsWindow(HWND hwnd) {
    return FindOwner(hwnd) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A snapshot, as on Windows: windows made or destroyed by proc do not
    // change which ones it is called for.
    std::vector<HWND> live;
    // A record can outlive its process, so each listed number is checked before it is kept.
    for (std::uint64_t id : orvella::user::ListWindowRecords())
        if (FindLocalWindow(id) || FindLiveRecord(id))
            live.push_back(orvella::user::HwndOf(id));
    for (HWND hwnd : live)
        if (!proc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    std::optional<Owner> owner = FindOwner(hwnd);
    if (!owner)
        return 0;
    // Left untouched when the window is not found.
    if (processId)
        *processId = owner->processId;
    return owner->threadId;
}
