/*
 * Runs a child to its end while collecting what it prints. RunAndCapture creates a pipe if output
 * is wanted, starts the child through Spawn, and lets Follow poll the child and the pipe together
 * until the child ends or the deadline passes. A ChildStopper shared with another thread can kill
 * the child meanwhile; its mutex guards both the stop flag and the current child. The result is
 * decided after the child has been waited for.
 */
#include "platform/process/run_capture.h"

#include "platform/kernel/last_error.h"
#include "platform/process/command_line.h"
#include "platform/process/deadline.h"
#include "platform/process/pipe_fds.h"
#include "platform/process/spawn.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace orvella {
namespace {

// Appends what can be read now; false once the pipe has no writers left.
bool Drain(int fd, std::string* output) {
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            output->append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the pipe is empty but still has a writer. A read of 0 is the end of the
        // pipe, and other errors are treated the same way.
        return n < 0 && errno == EAGAIN;
    }
}

// Follows the child until it ends or the deadline passes, collecting output.
// Returns false on a timeout.
bool Follow(ChildProcess& child, int pipeFd, std::string* output, const Deadline& deadline) {
    for (;;) {
        pollfd fds[2] = {{child.pidfd(), POLLIN, 0}, {pipeFd, POLLIN, 0}};
        int timeout = deadline.PollTimeout();
        // Once the pipe is finished the count drops to 1, leaving just the child to wait for.
        // Keeping a hung-up pipe in the set would make poll return at once every time and spin the
        // loop.
        int r = poll(fds, pipeFd >= 0 ? 2 : 1, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (pipeFd >= 0 && fds[1].revents != 0 && !Drain(pipeFd, output))
            pipeFd = -1;
        // The child's own end finishes the run, not the end of the pipe: a program it started may
        // still hold the write end open for a long time.
        if (fds[0].revents != 0) {
            // Whatever the child wrote before it ended is in the pipe now.
            if (pipeFd >= 0)
                Drain(pipeFd, output);
            return true;
        }
        // A poll that ran out with a nonzero timeout goes round again and asks the deadline
        // afresh. Giving up takes a poll with timeout 0, so a child that has ended by then still
        // counts as ended.
        if (r == 0 && timeout == 0)
            return false;
    }
}

} // namespace

void ChildStopper::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopped = true;
    if (m_child)
        m_child->KillGroup();
}

void ChildStopper::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopped = false;
}

bool ChildStopper::Stopped() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stopped;
}

// Sharing the lock with Stop closes the gap between starting and attaching: a stop that came first
// is seen here in m_stopped, and a later one finds m_child.
bool ChildStopper::Attach(std::shared_ptr<ChildProcess> child) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stopped) {
        child->KillGroup();
        return false;
    }
    m_child = std::move(child);
    return true;
}

void ChildStopper::Detach() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_child.reset();
}

BOOL RunAndCapture(const std::vector<std::string>& argv, DWORD timeoutMs, std::string* output,
                   DWORD* exitCode, ChildStopper* stopper) {
    Deadline deadline(timeoutMs);
    if (stopper && stopper->Stopped()) {
        SetLastError(ERROR_CANCELLED);
        return FALSE;
    }
    SpawnRequest request;
    request.argv = argv;
    request.newProcessGroup = true;
    request.stdFds[0] = SpawnRequest::kNullDevice;
    UniqueFd readEnd, writeEnd;
    if (output) {
        if (!MakePipe(readEnd, writeEnd)) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        // Drain reads until nothing is left, so on a blocking descriptor it would hang and the
        // deadline would go unchecked.
        fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);
        request.stdFds[1] = request.stdFds[2] = writeEnd.get();
    }
    std::shared_ptr<ChildProcess> child = Spawn(request);
    if (!child)
        return FALSE;
    // Only the child may hold the write end now, so its end is the pipe's end.
    writeEnd.reset();
    // When Attach refuses, the child's group has been killed, but the child is still followed and
    // waited for below like any other.
    bool attached = !stopper || stopper->Attach(child);
    bool ended = Follow(*child, readEnd.get(), output, deadline);
    if (!ended)
        child->KillGroup();
    child->Wait(INFINITE);
    if (stopper && attached)
        stopper->Detach();
    // Checked ahead of the timeout, and needed even when ended is true: a child killed by Stop
    // looks to Follow like one that ended by itself.
    if (stopper && stopper->Stopped()) {
        SetLastError(ERROR_CANCELLED);
        return FALSE;
    }
    if (!ended) {
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
    }
    if (exitCode)
        *exitCode = child->ExitCode();
    return TRUE;
}

BOOL RunAndCapture(const char* commandLine, DWORD timeoutMs, std::string* output, DWORD* exitCode,
                   ChildStopper* stopper) {
    std::vector<std::string> argv = SplitCommandLine(commandLine ? commandLine : "");
    if (argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return RunAndCapture(argv, timeoutMs, output, exitCode, stopper);
}

} // namespace orvella
