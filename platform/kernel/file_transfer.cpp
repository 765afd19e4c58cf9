#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPipe(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

// read/write on a descriptor opened the other way fail with EBADF: to the
// caller that is a handle without the access.
void SetTransferError() {
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
}

// Writes with SIGPIPE held back, so a reader that went away ends the write
// with ERROR_BROKEN_PIPE instead of ending the process.
ssize_t WriteNoSignal(int fd, const char* data, size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
        int saved = errno;
        timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
        errno = saved;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return n;
}

// The descriptor of a ReadFile or WriteFile call, after the checks both make.
orvella::FdObject* TransferTarget(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD reported,
                                  LPVOID overlapped) {
    if (reported)
        *reported = 0;
    auto* object = orvella::LookupHandle<orvella::FdObject>(file);
    if (object && (overlapped || (!buffer && bytes > 0))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return object;
}

// Moves up to `bytes` with step(offset), retrying interrupted calls; ends
// early when a step moves nothing, or after the first step when `once`.
template <class Step>
bool Transfer(Step step, DWORD bytes, bool once, DWORD& done, LPDWORD reported) {
    while (done < bytes) {
        ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetTransferError();
            return false;
        }
        done += static_cast<DWORD>(n);
        if (reported)
            *reported = done;
        if (n == 0 || once)
            break;
    }
    return true;
}

} // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped) {
    orvella::FdObject* object = TransferTarget(file, buffer, bytesToRead, bytesRead, overlapped);
    if (!object)
        return FALSE;
    const int fd = object->fd();
    const bool pipe = IsPipe(fd);
    char* out = static_cast<char*>(buffer);
    DWORD done = 0;
    // A pipe gives what is there; a file is read until full or at its end.
    auto step = [&](DWORD at) { return read(fd, out + at, bytesToRead - at); };
    if (!Transfer(step, bytesToRead, pipe, done, bytesRead))
        return FALSE;
    if (pipe && done == 0 && bytesToRead > 0) {
        SetLastError(ERROR_BROKEN_PIPE);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPVOID overlapped) {
    orvella::FdObject* object =
        TransferTarget(file, buffer, bytesToWrite, bytesWritten, overlapped);
    if (!object)
        return FALSE;
    const int fd = object->fd();
    const char* data = static_cast<const char*>(buffer);
    DWORD done = 0;
    auto step = [&](DWORD at) { return WriteNoSignal(fd, data + at, bytesToWrite - at); };
    return Transfer(step, bytesToWrite, false, done, bytesWritten);
}
