#include "platform/sync/session_object.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

namespace orvella {
namespace {

// Any byte outside [A-Za-z0-9_-] becomes %XX, so no name can climb out of
// its folder or collide with the guard file.
std::string EncodeName(const char* name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string SessionObjectDir(const char* kind) {
    std::string session = SessionDir();
    if (session.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    std::string dir = session + "/" + kind;
    if (!MakeDirectories(dir, true)) {
        SetLastErrorFromErrno();
        return {};
    }
    return dir;
}

UniqueFd OpenSessionFile(const std::string& path, int flags) {
    return UniqueFd(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600));
}

bool LockFd(int fd, int operation) {
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

FileLock::FileLock(const std::string& path) : m_fd(OpenSessionFile(path, O_RDWR | O_CREAT)) {
    if (m_fd && !LockFd(m_fd.get(), LOCK_EX))
        m_fd.reset();
    if (!m_fd)
        SetLastErrorFromErrno();
}

std::optional<SessionHold> HoldSessionObject(const char* kind, const char* name, HoldMode mode,
                                             const std::function<bool(int, bool)>& prepare) {
    if (std::strlen(name) > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    std::string file = EncodeName(name);
    if (file.empty() || file.size() > NAME_MAX) {
        SetLastError(file.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    std::string dir = SessionObjectDir(kind);
    if (dir.empty())
        return std::nullopt;
    FileLock guard(dir + "/.guard");
    if (!guard)
        return std::nullopt;

    int flags = O_RDWR | (mode == HoldMode::CreateOrOpen ? O_CREAT : 0);
    SessionHold hold;
    hold.fd = OpenSessionFile(dir + "/" + file, flags);
    if (!hold.fd) {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    // An exclusive lock succeeds only while no other descriptor holds one.
    if (LockFd(hold.fd.get(), LOCK_EX | LOCK_NB)) {
        if (mode == HoldMode::OpenExisting) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return std::nullopt;
        }
    } else if (errno == EWOULDBLOCK) {
        hold.existed = true;
    } else {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    if (prepare && !prepare(hold.fd.get(), !hold.existed))
        return std::nullopt;
    // Downgrading is not atomic, but every taker waits for the guard.
    if (!LockFd(hold.fd.get(), LOCK_SH)) {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    return hold;
}

} // namespace orvella
