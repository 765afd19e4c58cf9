// One child process of ours, followed through a pidfd so that waits can time
// out and signals never reach a recycled process id.
#pragma once

#include "platform/process/wait.h"

#include <memory>
#include <mutex>
#include <sys/types.h>

namespace orvella {

class ChildProcess final : public Completion {
  public:
    // Takes charge of a child just started; nullptr when it cannot be followed
    // (the child is then killed and reaped).
    static std::shared_ptr<ChildProcess> Adopt(pid_t pid);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is reaped in the background once it ends.
    ~ChildProcess() override;

    pid_t pid() const { return m_pid; }
    // Readable once the child has ended, for poll() beside other descriptors.
    int pidfd() const { return m_pidfd; }

    DWORD Wait(DWORD ms) override;
    // The exit status; 128 + the signal for a child killed by one, or the
    // code given to Terminate.
    DWORD ExitCode() override;
    // SIGKILL to the child. FALSE with ERROR_ACCESS_DENIED once it has ended.
    BOOL Terminate(DWORD exitCode);
    // SIGKILL to the child's whole process group (it must lead one), so that
    // the programs it started end with it. Nothing once it has ended.
    void KillGroup();

  private:
    ChildProcess(pid_t pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) {}
    // Collects the exit status when the child has ended; m_lock held.
    bool ReapLocked();

    std::mutex m_lock;
    const pid_t m_pid;
    const int m_pidfd;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
    bool m_terminated = false;
    DWORD m_terminateCode = 0;
};

// Waits for the process in a background thread so that it leaves no zombie.
void ReapInBackground(pid_t pid);

} // namespace orvella
