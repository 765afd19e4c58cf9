// Running a program of ours as a child process in tests.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvella::test {

class ChildProcess {
  public:
    // Starts program with args; extraEnv entries are "NAME=value" added to
    // (or replacing in) this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {});
    ~ChildProcess(); // kills the child when it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The exit code, or -1 when it did not end in time (or died by a signal).
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    bool Running();
    void Signal(int sig);
    const std::string& stderrPath() const { return m_stderrPath; }

  private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    std::string m_stderrPath;
};

// Polls until pred() holds or the timeout passes; returns pred()'s last value.
template <class Pred> bool WaitUntil(Pred pred, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return pred();
        struct timespec ts {
            0, 10'000'000
        };
        nanosleep(&ts, nullptr);
    }
    return true;
}

} // namespace orvella::test
