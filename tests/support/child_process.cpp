/*
 * Starts a program with posix_spawn and follows it until its exit status is collected. The
 * constructor merges the environment and sends the child's stderr to a temporary file, which the
 * destructor deletes. Wait and Running both collect the status through waitpid and then set
 * m_reaped, so whichever sees the end first leaves m_status for later Wait calls. After that no
 * signal is sent, since the system may give the process id to another process.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orvella::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        env[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extraEnv)
        env[entry.substr(0, entry.find('='))] = entry;
    // This list is complete before envp takes pointers into it; a later push_back could move the
    // strings and leave those pointers dangling.
    std::vector<std::string> envStrings;
    for (auto& [name, entry] : env)
        envStrings.push_back(entry);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    char pattern[] = "/tmp/orvella-child-stderr-XXXXXX";
    int errFd = mkstemp(pattern);
    m_stderrPath = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (errFd >= 0)
        close(errFd);
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
    unlink(m_stderrPath.c_str());
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (m_pid <= 0)
        return -1;
    if (!m_reaped) {
        auto end = std::chrono::steady_clock::now() + timeout;
        // waitpid gives 0 while the child runs. A timeout leaves m_reaped unset, so Wait can be
        // called again.
        while (waitpid(m_pid, &m_status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_reaped = true;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

bool ChildProcess::Running() {
    if (m_pid <= 0 || m_reaped)
        return false;
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_reaped = true;
        return false;
    }
    return true;
}

void ChildProcess::Signal(int sig) {
    if (m_pid > 0 && !m_reaped)
        kill(m_pid, sig);
}

} // namespace orvella::test
