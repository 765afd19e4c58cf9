/*
 * Creates anonymous pipes behind handles and looks at their waiting data without consuming it.
 * CreatePipe hands each descriptor to an FdObject and fills in the caller's handles only when both
 * are registered. PeekNamedPipe first finds out how much waits and whether writers remain, then
 * leaves the copying to CopyWaiting.
 */
#include "platform/process/pipe.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/last_error.h"
#include "platform/process/pipe_fds.h"

#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies waiting bytes without consuming them: tee() duplicates the pipe's
// contents into a scratch pipe of the same capacity, read from there.
BOOL CopyWaiting(int fd, LPVOID buffer, DWORD size, DWORD* copied) {
    orvella::UniqueFd scratchRead, scratchWrite;
    if (!orvella::MakePipe(scratchRead, scratchWrite, O_NONBLOCK)) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // tee copies no more than the scratch pipe can hold, so its capacity is matched to the
    // source's. A refusal is ignored, as it can only shorten the copy.
    int capacity = fcntl(fd, F_GETPIPE_SZ);
    if (capacity > 0)
        fcntl(scratchWrite.get(), F_SETPIPE_SZ, capacity);
    // Another reader may have emptied the pipe since the caller counted its bytes. The flag then
    // gives EAGAIN instead of blocking, which counts as success with 0 bytes copied.
    ssize_t n = tee(fd, scratchWrite.get(), size, SPLICE_F_NONBLOCK);
    if (n < 0 && errno != EAGAIN) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    *copied = 0;
    if (n > 0) {
        // n is at most size, so the read stays within the buffer.
        ssize_t r = read(scratchRead.get(), buffer, static_cast<size_t>(n));
        if (r < 0) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        *copied = static_cast<DWORD>(r);
    }
    return TRUE;
}

} // namespace

BOOL CreatePipe(PHANDLE readEnd, PHANDLE writeEnd, LPVOID, DWORD size) {
    if (!readEnd || !writeEnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    orvella::UniqueFd readFd, writeFd;
    if (!orvella::MakePipe(readFd, writeFd)) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // Only a hint, as on Windows: a size the system refuses keeps the default.
    if (size > 0 && size <= INT_MAX)
        fcntl(writeFd.get(), F_SETPIPE_SZ, static_cast<int>(size));
    orvella::UniqueHandle r(
        orvella::RegisterHandle(std::make_unique<orvella::FdObject>(readFd.release())));
    orvella::UniqueHandle w(
        orvella::RegisterHandle(std::make_unique<orvella::FdObject>(writeFd.release())));
    // Both are checked before either is released, so on failure the caller's variables stay
    // untouched.
    if (!r || !w) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    *readEnd = r.release();
    *writeEnd = w.release();
    return TRUE;
}

BOOL PeekNamedPipe(HANDLE readEnd, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead,
                   LPDWORD totalBytesAvail, LPDWORD bytesLeftThisMessage) {
    auto* object = orvella::LookupHandle<orvella::FdObject>(readEnd);
    struct stat st {};
    // An FdObject can also stand for an ordinary file, so the descriptor itself must prove to be a
    // pipe.
    if (!object || fstat(object->fd(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int waiting = 0;
    if (ioctl(object->fd(), FIONREAD, &waiting) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // The hang-up is looked for only when nothing waits, because a pipe without writers can still
    // hold data. Ten bytes left by an ended writer are reported as usual, and ERROR_BROKEN_PIPE
    // comes once they have been read.
    if (waiting == 0) {
        pollfd p{object->fd(), POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP)) {
            SetLastError(ERROR_BROKEN_PIPE);
            return FALSE;
        }
    }
    DWORD copied = 0;
    if (buffer && bufferSize > 0 && waiting > 0 &&
        !CopyWaiting(object->fd(), buffer, bufferSize, &copied))
        return FALSE;
    if (bytesRead)
        *bytesRead = copied;
    // Counted before the copy and not limited by the buffer: with 100 bytes waiting and room for
    // 16, bytesRead is 16 and this is 100.
    if (totalBytesAvail)
        *totalBytesAvail = static_cast<DWORD>(waiting);
    // These pipes are plain byte streams without message boundaries, so no rest of a message
    // exists.
    if (bytesLeftThisMessage)
        *bytesLeftThisMessage = 0;
    return TRUE;
}
