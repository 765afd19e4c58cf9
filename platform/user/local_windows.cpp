/*
 * Keeps the table of this process's windows and runs their queued calls on the threads that
 * created them. AddLocalWindow ties a window to its thread's QObject, and QueueToLocalWindow posts
 * calls to that object for the thread's event loop to run. The first window starts the endpoint
 * and the removal of the last stops it, under the membership lock, which is taken before the table
 * lock. A CompletionGuard travels with each queued call, so a dropped one still answers. Quits
 * take the same queue and leave a per-thread flag for TakeQuitRequest.
 */
#include "platform/user/local_windows.h"

#include "platform/kernel/last_error.h"
#include "platform/user/endpoint.h"
#include "platform/user/window_records.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvella::user {
namespace {

struct LocalWindow {
    WindowProc proc;
    std::string title;
    std::thread::id thread;
    DWORD threadId;
    QObject* context; // lives in the window's thread; its queued calls go there
};

struct Table {
    // Held while the set of windows changes and the endpoint starts or stops
    // with it; never while a handler runs.
    std::mutex membership;
    // Held for lookups and title changes.
    std::mutex lock;
    // Changed with both locks held, so either one is enough for reading. The shared pointers let a
    // running handler outlast its window's removal.
    std::map<std::uint64_t, std::shared_ptr<LocalWindow>> windows;
    // This and the endpoint id are set only while the table is empty, so they stay fixed for as
    // long as a window is in it.
    std::string dir;
    std::uint64_t endpoint = 0;
};

Table& Windows() {
    static auto* table = new Table; // outlives static destructors
    return *table;
}

// Per thread: the object its queued calls are delivered to. When the thread
// ends, its windows are destroyed, as on Windows, and calls still queued are
// dropped, which answers their senders.
class ThreadState {
  public:
    ~ThreadState();
    // Created by the thread itself on first use, since a QObject belongs to the thread that makes
    // it and its queued calls run there.
    QObject* context() {
        if (!m_context)
            m_context = new QObject;
        return m_context;
    }

  private:
    QObject* m_context = nullptr;
};

thread_local ThreadState t_thread;

ThreadState::~ThreadState() {
    // The ids are collected first because RemoveLocalWindow takes the table lock itself, and a
    // std::mutex cannot be locked twice by one thread.
    std::vector<std::uint64_t> mine;
    {
        Table& t = Windows();
        std::lock_guard<std::mutex> guard(t.lock);
        for (const auto& [id, window] : t.windows)
            if (window->thread == std::this_thread::get_id())
                mine.push_back(id);
    }
    for (std::uint64_t id : mine)
        RemoveLocalWindow(id);
    // Comes last: QueueToLocalWindow reaches a context only through the table, which by now holds
    // no window of this thread.
    delete m_context;
}

std::shared_ptr<LocalWindow> Find(std::uint64_t hwnd) {
    Table& t = Windows();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    return it == t.windows.end() ? nullptr : it->second;
}

// Calls its completion with nothing unless it was given a result first, so
// a queued call that Qt drops still answers.
class CompletionGuard {
  public:
    explicit CompletionGuard(Completion done) : m_done(std::move(done)) {}
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;
    ~CompletionGuard() {
        if (m_done)
            m_done(std::nullopt);
    }
    void Fire(LRESULT result) {
        // Emptied before the call, so the destructor does not complete a second time.
        Completion done = std::exchange(m_done, nullptr);
        if (done)
            done(result);
    }
    void Disarm() { m_done = nullptr; }

  private:
    Completion m_done;
};

// A quit that ended a loop of this thread; a modal loop can take a quit meant
// for the main loop, which then must still end.
thread_local bool t_quitTaken = false;
thread_local int t_quitCode = 0;

void EndThreadLoop(int exitCode) {
    t_quitTaken = true;
    t_quitCode = exitCode;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
        QCoreApplication::exit(exitCode);
    else
        QThread::currentThread()->exit(exitCode);
}

// Queued rather than immediate, so calls queued to the same context earlier run before the loop
// ends.
bool QueueQuit(QObject* context, int exitCode) {
    return QMetaObject::invokeMethod(
        context, [exitCode] { EndThreadLoop(exitCode); }, Qt::QueuedConnection);
}

} // namespace

std::uint64_t AddLocalWindow(const char* title, WindowProc proc) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Table& t = Windows();
    std::lock_guard<std::mutex> membership(t.membership);
    if (t.windows.empty()) {
        t.dir = WindowsDir();
        t.endpoint = t.dir.empty() ? 0 : StartEndpoint(t.dir);
    }
    // Windows and endpoints draw from one counter: in a new folder the endpoint gets 65536 and its
    // first window 65537.
    std::uint64_t id = t.endpoint ? AllocateSessionId(t.dir) : 0;
    if (id != 0) {
        auto window = std::make_shared<LocalWindow>(
            LocalWindow{std::move(proc), title ? title : "", std::this_thread::get_id(),
                        static_cast<DWORD>(gettid()), t_thread.context()});
        WindowRecord record{static_cast<DWORD>(getpid()), window->threadId, t.endpoint,
                            window->title};
        std::lock_guard<std::mutex> guard(t.lock);
        if (WriteWindowRecord(t.dir, id, record))
            t.windows.emplace(id, std::move(window));
        else
            id = 0;
    }
    // Undoes the start made for a first window that then failed; StopEndpoint does nothing if the
    // start itself failed.
    if (id == 0 && t.windows.empty())
        StopEndpoint();
    return id;
}

BOOL RemoveLocalWindow(std::uint64_t hwnd) {
    Table& t = Windows();
    std::lock_guard<std::mutex> membership(t.membership);
    {
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.windows.find(hwnd);
        if (it == t.windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (it->second->thread != std::this_thread::get_id()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        t.windows.erase(it);
        RemoveWindowRecord(t.dir, hwnd);
    }
    // The table lock is released by now and must be: StopEndpoint joins the endpoint thread, which
    // may be waiting for that lock in QueueToLocalWindow.
    if (t.windows.empty())
        StopEndpoint();
    return TRUE;
}

std::optional<LocalWindowInfo> FindLocalWindow(std::uint64_t hwnd) {
    Table& t = Windows();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end())
        return std::nullopt;
    const LocalWindow& window = *it->second;
    return LocalWindowInfo{window.threadId, window.thread == std::this_thread::get_id(),
                           window.title};
}

BOOL SetLocalWindowTitle(std::uint64_t hwnd, const char* title) {
    Table& t = Windows();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    LocalWindow& window = *it->second;
    std::string text = title ? title : "";
    // The record is replaced first, so a failed write leaves the old title in memory as well.
    if (!WriteWindowRecord(t.dir, hwnd,
                           {static_cast<DWORD>(getpid()), window.threadId, t.endpoint, text}))
        return FALSE;
    window.title = std::move(text);
    return TRUE;
}

std::optional<LRESULT> CallLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
    // The shared pointer keeps the handler alive without the lock, so the handler may itself
    // remove the window or send messages.
    std::shared_ptr<LocalWindow> window = Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    return window->proc(HwndOf(hwnd), message, wParam, lParam);
}

BOOL QueueToLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        Completion done) {
    Table& t = Windows();
    // Under the lock: a window's context is not deleted while it is in the table.
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto completion = std::make_shared<CompletionGuard>(std::move(done));
    bool queued = QMetaObject::invokeMethod(
        it->second->context,
        [hwnd, message, wParam, lParam, completion] {
            // The window may be gone by the time this runs. Fire is then skipped, and the guard
            // answers with nothing when its last copy goes.
            if (std::optional<LRESULT> result = CallLocalWindow(hwnd, message, wParam, lParam))
                completion->Fire(*result);
        },
        Qt::QueuedConnection);
    if (!queued) {
        // FALSE promises that done was not called, so the guard must not fire when it is
        // destroyed.
        completion->Disarm();
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return queued;
}

BOOL PostToLocalWindow(std::uint64_t hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_QUIT)
        return QueueToLocalWindow(hwnd, message, wParam, lParam, {});
    Table& t = Windows();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    // WM_QUIT does not reach the handler; its wParam becomes the loop's exit code.
    if (it == t.windows.end() || !QueueQuit(it->second->context, static_cast<int>(wParam))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Needs no window, as the context is made on demand.
void QueueQuitOnThisThread(int exitCode) {
    QueueQuit(t_thread.context(), exitCode);
}

} // namespace orvella::user

namespace orvella {

// Reading clears the flag, so a quit is reported once, on the thread whose loop it ended. exitCode
// may be null and is left alone when there was no quit.
bool TakeQuitRequest(int* exitCode) {
    bool taken = user::t_quitTaken;
    if (taken && exitCode)
        *exitCode = user::t_quitCode;
    user::t_quitTaken = false;
    return taken;
}

} // namespace orvella
