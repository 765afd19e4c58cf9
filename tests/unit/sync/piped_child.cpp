/*
 * Runs a program with its standard input and output on two pipes and talks to it line by line. The
 * constructor spawns it, ReadLine and WriteLine exchange lines through m_out and m_in, and Wait or
 * Kill reaps it. A positive m_pid means a child not yet reaped; both ways of ending it pass
 * through Wait, which sets m_pid back to -1.
 */
#include "tests/unit/sync/piped_child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orvella::test {

PipedChild::PipedChild(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    // Close-on-exec, so no child keeps another child's pipe open.
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on descriptors 0 and 1, so the child keeps these two ends while
    // the originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: with out[1] still open here, ReadLine would not see
    // the end of the output.
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
}

PipedChild::~PipedChild() {
    if (m_pid > 0)
        Kill();
    CloseInput();
    if (m_out >= 0)
        close(m_out);
}

// Takes a finished line from m_buffer before reading more. A chunk "ready\ncre" gives "ready" and
// leaves "cre" for the next call. The deadline covers the whole call, not a single read.
std::string PipedChild::ReadLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_out, POLLIN, 0};
        if (m_out < 0 || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool PipedChild::WriteLine(const std::string& line) {
    std::string data = line + "\n";
    return m_in >= 0 && write(m_in, data.data(), data.size()) == static_cast<ssize_t>(data.size());
}

void PipedChild::CloseInput() {
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
}

void PipedChild::Kill() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    Wait();
}

int PipedChild::Wait(int timeoutMs) {
    if (m_pid <= 0)
        return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    pid_t done;
    while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int code = -1;
    // SIGKILL, signal 9, gives 128 + 9 = 137. After a timeout the child is killed and reaped, but
    // code stays -1.
    if (done == m_pid)
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    else if (done == 0 && kill(m_pid, SIGKILL) == 0)
        waitpid(m_pid, &status, 0);
    m_pid = -1;
    return code;
}

} // namespace orvella::test
