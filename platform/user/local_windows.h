// The windows of this process: their handlers, titles and threads, and the
// delivery of messages onto a window's own thread through its Qt event loop.
#pragma once

#include "platform/user/window_registry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvella::user {

// Called once: with the handler's result, or with nothing when the window
// went away before its handler could run.
using Completion = std::function<void(std::optional<LRESULT>)>;

struct LocalWindowInfo {
    DWORD threadId = 0;
    bool onThisThread = false;
    std::string title;
};

// 0 with the last error set on failure.
std::uint64_t AddLocalWindow(const char* title, WindowProc proc);
BOOL RemoveLocalWindow(std::uint64_t hwnd);
std::optional<LocalWindowInfo> FindLocalWindow(std::uint64_t hwnd);
BOOL SetLocalWindowTitle(std::uint64_t hwnd, const char* title);

// Runs the handler on the calling thread; nothing when the window is not
// one of this process's.
std::optional<LRESULT> CallLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam);
// Queues a call of the handler on the window's thread. FALSE (and `done` is
// not called) when the window is not one of this process's.
BOOL QueueToLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        Completion done);
// PostMessage's meaning: a queued call, or for WM_QUIT the end of the
// window thread's loop.
BOOL PostToLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void QueueQuitOnThisThread(int exitCode);

} // namespace orvella::user
