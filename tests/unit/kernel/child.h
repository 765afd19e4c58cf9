// A second process for tests: runs a function in a forked child, with a
// ready signal from the child and a go signal from the parent.
#pragma once

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace orvella::test {

class Child {
  public:
    // The body's result is the child's exit code.
    explicit Child(const std::function<int(Child&)>& body) {
        if (pipe(m_ready) != 0 || pipe(m_go) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(m_ready[0]);
            close(m_go[1]);
            _exit(body(*this));
        }
        close(m_ready[1]);
        close(m_go[0]);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        close(m_ready[0]);
        close(m_go[1]);
    }

    bool started() const { return m_pid > 0; }

    // In the child.
    void SignalReady() {
        char c = 1;
        (void)!write(m_ready[1], &c, 1);
    }
    void AwaitGo() {
        char c;
        (void)!read(m_go[0], &c, 1);
    }

    // In the parent. False when the child ended without signalling.
    bool WaitReady() {
        char c;
        return read(m_ready[0], &c, 1) == 1;
    }
    void Go() {
        char c = 1;
        (void)!write(m_go[1], &c, 1);
    }
    void Kill() { kill(m_pid, SIGKILL); }
    // The exit code, or 128 + the signal that ended the child.
    int Wait() {
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
};

} // namespace orvella::test
