#include "platform/kernel/session_lock_file.h"

#include "platform/kernel/last_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvella {
namespace {

// Far beyond any data the file may hold (a named mapping keeps its bytes
// at the start); advisory locks do not touch the data.
constexpr off_t kGuardByte = off_t(1) << 40;
constexpr off_t kFirstSlot = kGuardByte + 1;

bool Lock(int fd, int command, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    int rc;
    do
        rc = fcntl(fd, command, &fl);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Whether an exclusive lock on the range would clash with another open.
bool Taken(int fd, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

} // namespace

SessionLockFile::~SessionLockFile() {
    if (!m_fd)
        return;
    Lock(m_fd.get(), F_OFD_SETLKW, F_WRLCK, kGuardByte, 1);
    Lock(m_fd.get(), F_OFD_SETLK, F_UNLCK, kFirstSlot, 0);
    RemoveIfUnheld();
    // Unlocked by hand: a view mapped from this descriptor keeps it, and its
    // locks, alive after close.
    ReleaseGuard();
}

bool SessionLockFile::OpenGuarded(const std::string& path, bool create) {
    m_path = path;
    // A closing holder may remove the file between our open and our guard;
    // then the descriptor names a dead file and we start again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
        m_fd.reset(open(path.c_str(), flags, 0600));
        if (!m_fd) {
            SetLastErrorFromErrno();
            return false;
        }
        struct stat st {};
        if (!Lock(m_fd.get(), F_OFD_SETLKW, F_WRLCK, kGuardByte, 1) ||
            fstat(m_fd.get(), &st) != 0) {
            SetLastErrorFromErrno();
            m_fd.reset();
            return false;
        }
        if (st.st_nlink > 0)
            return true;
    }
    m_fd.reset();
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

bool SessionLockFile::HeldByOthers(int slot) const {
    return Taken(m_fd.get(), kFirstSlot + slot, 1);
}

bool SessionLockFile::HeldByAnyone() const {
    return Taken(m_fd.get(), kFirstSlot, 0);
}

bool SessionLockFile::Hold(int slot) {
    if (Lock(m_fd.get(), F_OFD_SETLK, F_RDLCK, kFirstSlot + slot, 1))
        return true;
    SetLastErrorFromErrno();
    return false;
}

void SessionLockFile::ReleaseGuard() {
    Lock(m_fd.get(), F_OFD_SETLK, F_UNLCK, kGuardByte, 1);
}

void SessionLockFile::RemoveIfUnheld() {
    if (HeldByAnyone())
        return;
    struct stat mine {
    }, named{};
    // Only our own file: the name may already belong to a new one.
    if (fstat(m_fd.get(), &mine) == 0 && stat(m_path.c_str(), &named) == 0 &&
        mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
        unlink(m_path.c_str());
}

} // namespace orvella
