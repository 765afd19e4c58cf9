/*
 * Provides Windows-style threads on top of detached pthreads. CreateThread makes a ThreadRun that
 * is shared by the handle and the new thread; ThreadMain runs the routine through it, and waits
 * and exit code queries read the outcome from it. Either side may let go first, since shared
 * ownership keeps the run alive for the other.
 */
#include "platform/process/thread.h"

#include "platform/kernel/last_error.h"
#include "platform/process/handle_objects.h"

#include <climits>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace orvella {
namespace {

// State shared between a thread and those who watch it. m_lock guards m_id, m_done and m_exitCode,
// and the one condition variable announces both the id and the end, so each waiter tests its own
// condition after waking.
class ThreadRun final : public Completion {
  public:
    ThreadRun(LPTHREAD_START_ROUTINE proc, LPVOID param) : m_proc(proc), m_param(param) {}

    DWORD Wait(DWORD ms) override {
        std::unique_lock<std::mutex> lock(m_lock);
        if (ms == INFINITE) {
            m_changed.wait(lock, [this] { return m_done; });
            return WAIT_OBJECT_0;
        }
        // The condition is tested before any waiting, so ms 0 simply asks whether the thread is
        // done.
        bool done =
            m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; });
        return done ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

    DWORD ExitCode() override {
        std::lock_guard<std::mutex> guard(m_lock);
        // A routine that itself returns 259 cannot be told from a running one here; Wait can tell
        // them apart.
        return m_done ? m_exitCode : STILL_ACTIVE;
    }

    // The new thread's side: publish its id, run, publish the result.
    void Run() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_id = static_cast<DWORD>(gettid());
        }
        m_changed.notify_all();
        // Runs without the lock, since holding it would block Wait, ExitCode and WaitForId until
        // the routine returned.
        DWORD code = m_proc(m_param);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_exitCode = code;
            m_done = true;
        }
        m_changed.notify_all();
    }

    DWORD WaitForId() {
        std::unique_lock<std::mutex> lock(m_lock);
        // Linux thread ids are positive, so 0 can mean "not published yet".
        m_changed.wait(lock, [this] { return m_id != 0; });
        return m_id;
    }

  private:
    LPTHREAD_START_ROUTINE m_proc;
    LPVOID m_param;
    std::mutex m_lock;
    std::condition_variable m_changed;
    DWORD m_id = 0;
    bool m_done = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

void* ThreadMain(void* arg) {
    // The thread keeps its run alive for as long as it runs.
    std::unique_ptr<std::shared_ptr<ThreadRun>> run(static_cast<std::shared_ptr<ThreadRun>*>(arg));
    (*run)->Run();
    return nullptr;
}

} // namespace
} // namespace orvella

HANDLE CreateThread(LPVOID, size_t stackSize, LPTHREAD_START_ROUTINE proc, LPVOID param,
                    DWORD flags, LPDWORD threadId) {
    if (!proc || (flags & ~(CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags & CREATE_SUSPENDED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto run = std::make_shared<orvella::ThreadRun>(proc, param);
    // Registered before the thread exists: if this fails, no routine is already running that would
    // have to be called back.
    orvella::UniqueHandle handle(
        orvella::RegisterHandle(std::make_unique<orvella::ThreadObject>(run)));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the thread; its end is seen through ThreadRun, and its resources are freed when
    // it exits.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int err = 0;
    const size_t minimum = PTHREAD_STACK_MIN;
    // pthread_attr_setstacksize refuses sizes below the minimum, so a request for 1 byte is raised
    // to it. Size 0 leaves the default in place.
    if (stackSize != 0)
        err = pthread_attr_setstacksize(&attr, stackSize < minimum ? minimum : stackSize);
    // pthread_create passes a single raw pointer, so the shared pointer travels in a heap copy.
    // ThreadMain owns that copy once the thread has started; on an error it is deleted here.
    auto* arg = new std::shared_ptr<orvella::ThreadRun>(run);
    pthread_t thread;
    if (!err)
        err = pthread_create(&thread, &attr, orvella::ThreadMain, arg);
    pthread_attr_destroy(&attr);
    if (err) {
        delete arg;
        SetLastError(ErrorFromErrno(err));
        return nullptr;
    }
    // Blocks until the new thread has published its id. By then the routine may be running or even
    // finished, and the local run keeps the object valid.
    DWORD id = run->WaitForId();
    if (threadId)
        *threadId = id;
    return handle.release();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto* object = orvella::LookupHandle<orvella::ThreadObject>(thread);
    if (!object || !exitCode) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->run().ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(gettid());
}
