// Top-level windows of the user's session: a window registers its title and a
// handler, and any process of the user can enumerate it, read its title and
// send it messages. Window handles mean the same window in every process.
// Messages carry plain integers; no pointer crosses a process.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>

inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

namespace orvella {

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers a top-level window of the calling thread, which must run a Qt
// event loop for messages from other threads and processes to arrive; they
// also arrive while the thread is inside a nested loop (a modal dialog).
// NULL with the last error set on failure. A thread's windows are destroyed
// when the thread ends.
HWND RegisterTopLevelWindow(const char* title, WindowProc proc);

} // namespace orvella

// Only the thread that registered the window may destroy it
// (ERROR_ACCESS_DENIED otherwise).
BOOL DestroyWindow(HWND hwnd);
// Only for windows of this process (ERROR_ACCESS_DENIED otherwise).
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
// Copies at most maxCount - 1 characters and a terminating zero; returns the
// number copied, 0 with ERROR_INVALID_WINDOW_HANDLE for no window.
int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount);
BOOL IsWindow(HWND hwnd);
// Calls proc for every live top-level window of the session, hidden ones
// included; windows of processes that have died are skipped and removed.
// Returns FALSE when proc stopped the enumeration.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// The registering thread's id; the process id goes to *processId when given.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// Returns when the window's handler has returned, with its result; on the
// window's own thread the handler is called directly. 0 with
// ERROR_INVALID_WINDOW_HANDLE when the window or its process is gone.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message and returns at once. WM_QUIT never reaches the handler:
// it ends the window thread's event loop with wParam as the exit code.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the calling thread's event loop with the code once the loop runs,
// also when called before the loop has started.
void PostQuitMessage(int exitCode);

namespace orvella {
// True when a quit ended a loop of this thread since the last call, with its
// code: a main loop about to start must not run when a modal loop before it
// took the quit.
bool TakeQuitRequest(int* exitCode);
} // namespace orvella
