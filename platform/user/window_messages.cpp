/*
 * Routes a message by where its window lives. For a send, a window of the calling thread is called
 * directly, one of another thread goes through that thread's queue, and an id unknown to this
 * process goes to its owner over a socket in Exchange. These paths share one form of result: an
 * optional that is empty on failure, with the last error set. Posts to local windows are queued
 * even on their own thread.
 */
#include "platform/kernel/last_error.h"
#include "platform/user/local_windows.h"
#include "platform/user/window_records.h"
#include "platform/user/window_registry.h"
#include "platform/user/wire.h"

#include <condition_variable>
#include <mutex>

namespace {

using orvella::user::IdOf;

// A request to a window of another process; its reply's result, or nothing
// with the last error set.
std::optional<LRESULT> Exchange(std::uint64_t hwnd, orvella::user::RequestKind kind, UINT message,
                                WPARAM wParam, LPARAM lParam) {
    using namespace orvella::user;
    WindowRecord record;
    orvella::UniqueFd connection = ConnectToWindow(hwnd, record);
    if (!connection)
        return std::nullopt;
    // Only the numbers cross: memory that wParam or lParam points to is not sent.
    Request request{kRequestMagic,
                    static_cast<std::uint32_t>(kind),
                    hwnd,
                    static_cast<std::uint64_t>(wParam),
                    static_cast<std::int64_t>(lParam),
                    message,
                    0};
    Reply reply{};
    // The reply comes when the handler has returned, however long it takes;
    // the end of the stream means the owner died first.
    if (!WriteAll(connection.get(), &request, sizeof request) ||
        !ReadAll(connection.get(), &reply, sizeof reply, -1))
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
    if (reply.error != ERROR_SUCCESS) {
        SetLastError(reply.error);
        return std::nullopt;
    }
    return static_cast<LRESULT>(reply.result);
}

// A send to a window of this process that another thread owns.
std::optional<LRESULT> SendToOtherThread(std::uint64_t hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
    struct Wait {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::optional<LRESULT> result;
    };
    // Shared with finish, which may still be releasing the lock on the other thread when this one
    // wakes and returns.
    auto wait = std::make_shared<Wait>();
    auto finish = [wait](std::optional<LRESULT> result) {
        std::lock_guard<std::mutex> guard(wait->lock);
        wait->result = result;
        wait->finished = true;
        wait->done.notify_all();
    };
    if (!orvella::user::QueueToLocalWindow(hwnd, message, wParam, lParam, finish))
        return std::nullopt;
    std::unique_lock<std::mutex> guard(wait->lock);
    // The flag covers an answer that came before the wait began, and spurious wake-ups. This
    // thread runs no event loop meanwhile, so calls queued to its own windows wait too.
    wait->done.wait(guard, [&] { return wait->finished; });
    if (!wait->result)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return wait->result;
}

} // namespace

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::uint64_t id = IdOf(hwnd);
    std::optional<LRESULT> result;
    if (auto local = orvella::user::FindLocalWindow(id))
        result = local->onThisThread ? orvella::user::CallLocalWindow(id, message, wParam, lParam)
                                     : SendToOtherThread(id, message, wParam, lParam);
    else
        result = Exchange(id, orvella::user::RequestKind::Send, message, wParam, lParam);
    // A failed send returns 0, the same as a handler that returned 0.
    return result.value_or(0);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::uint64_t id = IdOf(hwnd);
    if (orvella::user::FindLocalWindow(id))
        return orvella::user::PostToLocalWindow(id, message, wParam, lParam);
    // Tests whether the request succeeded, not the value: a successful post carries the result 0.
    return Exchange(id, orvella::user::RequestKind::Post, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    orvella::user::QueueQuitOnThisThread(exitCode);
}
