#include "platform/profile/ini_file.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/path_errors.h"
#include "platform/kernel/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella::ini {
namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A symbolic link stays a link: the write goes to the file it names.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// An exclusive lock shared by every writer of the file; it is held until
// the returned descriptor closes. Returns -1 with the last error set.
int LockWriters(const std::string& lockPath) {
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) {
        // Someone else's lock file still serves for locking.
        fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            errno = EACCES;
    }
    if (fd < 0) {
        SetLastErrorForPath(lockPath.c_str());
        return -1;
    }
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            SetLastErrorFromErrno();
            close(fd);
            return -1;
        }
    return fd;
}

// Reads a regular file whole; st receives its status.
bool ReadRegularFile(const std::string& path, std::string& text, struct stat& st) {
    // Non-blocking, so a FIFO put in the file's place cannot hang a reader.
    UniqueFd in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in || fstat(in.get(), &st) != 0) {
        SetLastErrorForPath(path.c_str());
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    text.clear();
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        ssize_t n = read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool ReplaceFile(const std::string& target, std::string_view text, const mode_t* keepMode) {
    std::string temp = target + ".tmp";
    unlink(temp.c_str());
    UniqueFd out(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!out) {
        SetLastErrorForPath(temp.c_str());
        return false;
    }
    bool written = (!keepMode || fchmod(out.get(), *keepMode) == 0) && WriteAll(out.get(), text) &&
                   fdatasync(out.get()) == 0 && close(out.release()) == 0 &&
                   rename(temp.c_str(), target.c_str()) == 0;
    if (!written) {
        SetLastErrorForPath(target.c_str());
        unlink(temp.c_str());
    }
    return written;
}

} // namespace

bool ReadTextFile(const std::string& path, std::string& text) {
    struct stat st {};
    return ReadRegularFile(path, text, st);
}

bool RewriteTextFile(const std::string& path,
                     const std::function<std::string(std::string_view)>& edit) {
    std::string target = ResolveTarget(path);
    std::string current;
    struct stat st {};
    // Files are replaced whole, so a write that would change nothing is done
    // already and needs neither the lock nor a new file.
    bool exists = ReadRegularFile(target, current, st);
    if ((exists || GetLastError() == ERROR_FILE_NOT_FOUND) && edit(current) == current)
        return true;

    UniqueFd lock(LockWriters(target + ".lock"));
    if (!lock)
        return false;
    exists = ReadRegularFile(target, current, st);
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    std::string updated = edit(current);
    if (updated == current)
        return true;
    mode_t mode = st.st_mode & 07777;
    return ReplaceFile(target, updated, exists ? &mode : nullptr);
}

} // namespace orvella::ini
