/*
 * Follows a child process through a pidfd and collects its exit status. Wait, ExitCode, Terminate
 * and KillGroup take m_lock and go through ReapLocked, which stores the status once; after that
 * the process id may be reused, so no more signals are sent. A child still running at destruction
 * passes to ReapInBackground.
 */
#include "platform/process/child_process.h"

#include "platform/kernel/last_error.h"
#include "platform/process/deadline.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

// This glibc's header lacks C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace orvella {
namespace {

void* ReapThread(void* arg) {
    pid_t pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(arg));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

} // namespace

void ReapInBackground(pid_t pid) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the thread, so it must be detached to free its resources when it ends.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    // If no thread can be started, the wait happens here and the caller blocks until the child
    // ends.
    if (pthread_create(&thread, &attr, ReapThread,
                       reinterpret_cast<void*>(static_cast<std::intptr_t>(pid))) != 0)
        ReapThread(reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
    pthread_attr_destroy(&attr);
}

std::shared_ptr<ChildProcess> ChildProcess::Adopt(pid_t pid) {
    int fd = pidfd_open(pid, 0);
    if (fd < 0) {
        // The error is saved first, since kill and waitpid may change errno.
        SetLastErrorFromErrno();
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return nullptr;
    }
    return std::shared_ptr<ChildProcess>(new ChildProcess(pid, fd));
}

ChildProcess::~ChildProcess() {
    // No lock is needed: the last owner is gone, so no other call can be using the object.
    if (!ReapLocked())
        ReapInBackground(m_pid);
    close(m_pidfd);
}

bool ChildProcess::ReapLocked() {
    if (m_ended)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Still running: m_exitCode stays STILL_ACTIVE.
    if (r == 0)
        return false;
    m_ended = true;
    // A normal exit is tested before m_terminated, so a child that exited by itself just before
    // SIGKILL took effect keeps its own status. A death by signal 15 without Terminate gives 143.
    if (r < 0)
        m_exitCode = static_cast<DWORD>(-1); // reaped by someone else: status unknown
    else if (WIFEXITED(status))
        m_exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (m_terminated)
        m_exitCode = m_terminateCode;
    else
        m_exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
    return true;
}

DWORD ChildProcess::Wait(DWORD ms) {
    Deadline deadline(ms);
    for (;;) {
        {
            // Held only for the check, not during poll, so that another thread can call Terminate
            // while this one waits.
            std::lock_guard<std::mutex> guard(m_lock);
            if (ReapLocked())
                return WAIT_OBJECT_0;
        }
        pollfd p{m_pidfd, POLLIN, 0};
        int timeout = deadline.PollTimeout();
        int r = poll(&p, 1, timeout);
        if (r < 0 && errno != EINTR) {
            SetLastErrorFromErrno();
            return WAIT_FAILED;
        }
        // When a longer timeout runs out the loop goes round again, so the child is checked once
        // more before the wait gives up. An infinite wait polls with -1 and never gets here with
        // 0.
        if (r == 0 && timeout == 0)
            return WAIT_TIMEOUT;
    }
}

DWORD ChildProcess::ExitCode() {
    std::lock_guard<std::mutex> guard(m_lock);
    ReapLocked();
    return m_exitCode;
}

BOOL ChildProcess::Terminate(DWORD exitCode) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Signalling an ended but unreaped child would succeed, so ReapLocked has to be asked first.
    if (ReapLocked() || pidfd_send_signal(m_pidfd, SIGKILL, nullptr, 0) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Still under the lock, so ReapLocked cannot see the death before the code is stored.
    m_terminated = true;
    m_terminateCode = exitCode;
    return TRUE;
}

void ChildProcess::KillGroup() {
    // The negative id below addresses the group. m_terminated is not set, so a child killed this
    // way reports 128 + 9 = 137.
    std::lock_guard<std::mutex> guard(m_lock);
    // While the leader is not reaped its id, and so the group's, stays ours.
    if (!ReapLocked())
        kill(-m_pid, SIGKILL);
}

} // namespace orvella
