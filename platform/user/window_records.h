// The session folder's record of each registered window, which lets another
// process find the window's owner and read its title. Records are replaced
// whole by a rename, so a reader never sees half of one.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/unique_fd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvella::user {

struct WindowRecord {
    DWORD processId = 0;
    DWORD threadId = 0;
    std::uint64_t endpoint = 0; // the owner process's socket
    std::string title;
};

inline HWND HwndOf(std::uint64_t id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}
inline std::uint64_t IdOf(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

// The folder of records and sockets; "" with the last error set. A process
// keeps the folder it found when its first window was made for the records
// of its own windows, so they go where they were put.
std::string WindowsDir();

// A new number, never handed out before in this folder: window handles and
// endpoints draw from it. 0 with the last error set.
std::uint64_t AllocateSessionId(const std::string& dir);

bool WriteWindowRecord(const std::string& dir, std::uint64_t hwnd, const WindowRecord& record);
void RemoveWindowRecord(const std::string& dir, std::uint64_t hwnd);
std::optional<WindowRecord> ReadWindowRecord(std::uint64_t hwnd);
// Every recorded window, in ascending order, live or not.
std::vector<std::uint64_t> ListWindowRecords();

// A connection to the process that owns a window of another process, and the
// window's record. A record whose process is gone is removed; the result is
// then empty with ERROR_INVALID_WINDOW_HANDLE.
UniqueFd ConnectToWindow(std::uint64_t hwnd, WindowRecord& record);
// The record of a window whose process still runs.
std::optional<WindowRecord> FindLiveRecord(std::uint64_t hwnd);

} // namespace orvella::user
