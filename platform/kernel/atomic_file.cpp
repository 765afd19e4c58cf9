/*
 * Locks, reads and replaces whole files. RewriteFileLocked joins the steps: it holds the lock
 * while it reads the bytes, lets the caller edit them and swaps in the result. Failures reach the
 * caller as the last error, which is mostly derived from errno, so it has to be set before another
 * system call can change errno.
 */
#include "platform/kernel/atomic_file.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/path_errors.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella {
namespace {

// A write may take only part of the data, so the rest is offered again. A result of zero counts as
// failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new file beside path, made by this call alone: a name another writer or
// a crashed one left behind is passed over, and a link there is not followed.
UniqueFd CreateTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter keeps calls within one apart, giving
    // names such as data.~1234.0.
    const std::string stem = path + ".~" + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + std::to_string(counter++);
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        // Only a name already taken is worth another try; other errors go back at once, with temp
        // holding the name that failed.
        if (fd || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

// The rename is only lasting once the folder's entry is on disk too.
void SyncFolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    // The slash is kept so that a file in the root gives "/", not an empty name; "a/b" gives "a/"
    // and a bare name gives ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.get());
}

} // namespace

UniqueFd LockFile(const std::string& lockPath, LockKind kind, bool create) {
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
    if (!fd && errno == EACCES) {
        // Someone else's lock file still serves for locking.
        fd.reset(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC));
        // Reports the first refusal, whatever the second open failed with.
        if (!fd)
            errno = EACCES;
    }
    if (!fd) {
        SetLastErrorForPath(lockPath.c_str());
        return fd;
    }
    // Waits until the lock is granted; a signal that interrupts the wait only starts it again.
    while (::flock(fd.get(), kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) != 0)
        if (errno != EINTR) {
            SetLastErrorFromErrno();
            return UniqueFd();
        }
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!in || ::fstat(in.get(), &st) != 0) {
        SetLastErrorForPath(path.c_str());
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Collected aside, so the caller's bytes stay untouched if a read fails midway.
    std::string text;
    // The size is only a hint for the reservation; reading goes on to the end, so a file that has
    // grown since is still read whole.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    bytes = std::move(text);
    return true;
}

BOOL ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    struct stat old {};
    const bool keepMode = ::stat(path.c_str(), &old) == 0;
    std::string temp;
    UniqueFd out = CreateTemporary(path, temp);
    if (!out) {
        SetLastErrorForPath(temp.c_str());
        return FALSE;
    }
    // The order matters: mode, data and sync all come before the rename, so the name never points
    // at a file whose contents are not yet written out. The chain stops at the first failure, and
    // release keeps the descriptor from being closed twice.
    bool written = (!keepMode || ::fchmod(out.get(), old.st_mode & 07777) == 0) &&
                   WriteAll(out.get(), bytes) && ::fsync(out.get()) == 0 &&
                   ::close(out.release()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!written) {
        // Set before the unlink, which could overwrite errno.
        SetLastErrorForPath(path.c_str());
        ::unlink(temp.c_str());
        return FALSE;
    }
    SyncFolderOf(path);
    return TRUE;
}

BOOL RewriteFileLocked(const std::string& path, const std::string& lockPath,
                       const FileChange& change) {
    UniqueFd lock = LockFile(lockPath, LockKind::Exclusive, true);
    if (!lock)
        return FALSE;
    std::string bytes;
    const bool exists = ReadWholeFile(path, bytes);
    // Only a missing file counts as empty. Any other read failure stops here, or unreadable
    // contents would be replaced as if there had been none.
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    const std::string before = bytes;
    if (!change(bytes, exists))
        return FALSE;
    // This also means that a change leaving the bytes empty for a missing file creates no file.
    if (bytes == before)
        return TRUE;
    return ReplaceFileAtomically(path, bytes);
}

} // namespace orvella
