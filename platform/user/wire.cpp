/*
 * Moves whole records over a socket, looping because one send or read may handle only part of the
 * bytes, and sends replies through the same loop.
 */
#include "platform/user/wire.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvella::user {

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A peer that went away must not end this process with SIGPIPE.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        // A signal interrupted the call before any byte moved, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size, int timeoutMs) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        // timeoutMs limits each wait for more bytes, not the whole read.
        pollfd ready{fd, POLLIN, 0};
        int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the peer closed the stream before the record was complete.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteReply(int fd, DWORD error, LRESULT result) {
    Reply reply{error, 0, static_cast<std::int64_t>(result)};
    return WriteAll(fd, &reply, sizeof reply);
}

} // namespace orvella::user
