/*
 * Works on files and folders by name through POSIX calls and turns their errno into Windows last
 * errors. Copying opens both ends with CreateFileA, so share modes apply to it as to any other
 * open. Moving tries rename first and falls back on copy and unlink across file systems. Move and
 * delete ask DeletionShared before they touch the file.
 */
#include "platform/kernel/file_ops.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/path_errors.h"
#include "platform/kernel/share_lock.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Follows links: a link to a folder counts as a folder, and a dangling link as missing.
bool Stat(LPCSTR path, struct stat& st) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (stat(path, &st) != 0) {
        orvella::SetLastErrorForPath(path);
        return false;
    }
    return true;
}

// Copies from the current offsets until end of file. On failure errno is left for the caller to
// report.
bool CopyBytes(int from, int to) {
    std::vector<char> buffer(1 << 18);
    for (;;) {
        ssize_t n = read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        // A write may take only part of the buffer. If 262144 bytes were read and 100000 written,
        // the next write starts at 100000 with 162144 left. An interrupted write adds 0 and is
        // tried again.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                return false;
            done += w > 0 ? w : 0;
        }
    }
}

// Copies the open source into the open target: bytes, mode, write time.
bool CopyContents(int from, int to) {
    struct stat st {};
    // fchmod sets the mode exactly, whereas a mode given at creation is cut by the umask.
    if (fstat(from, &st) != 0 || !CopyBytes(from, to) || fchmod(to, st.st_mode & 07777) != 0)
        return false;
    // The times come last because writing the bytes changes the write time. UTIME_OMIT leaves the
    // target's access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    return futimens(to, times) == 0;
}

} // namespace

BOOL CreateDirectoryA(LPCSTR pathName, LPVOID) {
    if (!pathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (mkdir(pathName, 0777) != 0) {
        orvella::SetLastErrorForPath(pathName);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    struct stat st {};
    if (!Stat(pathName, st))
        return FALSE;
    // Checked before rmdir so that a plain file gives ERROR_DIRECTORY.
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(pathName) != 0) {
        orvella::SetLastErrorForPath(pathName);
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
    orvella::UniqueHandle source(CreateFileA(existingFileName, GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    if (!source)
        return FALSE;
    // Share modes would refuse it too, but not where there is no session
    // folder: opening the target would first empty the source.
    struct stat from {
    }, to{};
    // Device and inode together identify a file, so another spelling of the path, a hard link or a
    // symbolic link to the source is caught too. When the target does not exist, its stat fails
    // and the copy goes on.
    if (stat(existingFileName, &from) == 0 && stat(newFileName, &to) == 0 &&
        from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    // Share mode 0 keeps other handles of ours out of the target while it is half written.
    orvella::UniqueHandle target(CreateFileA(newFileName, GENERIC_WRITE, 0, nullptr,
                                             failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0,
                                             nullptr));
    if (!target)
        return FALSE;
    if (!CopyContents(orvella::LookupHandle<orvella::FdObject>(source.get())->fd(),
                      orvella::LookupHandle<orvella::FdObject>(target.get())->fd())) {
        // The error is recorded first, since closing and unlinking can change errno.
        SetLastErrorFromErrno();
        target.reset();
        unlink(newFileName);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
    struct stat st {
    }, existing{};
    if (!Stat(existingFileName, st) || !orvella::DeletionShared(existingFileName))
        return FALSE;
    if (!newFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // rename would silently replace an existing file, so the target is looked for first. lstat
    // makes a dangling link count as existing.
    if (lstat(newFileName, &existing) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (rename(existingFileName, newFileName) == 0)
        return TRUE;
    // EXDEV means the two paths lie on different file systems, where only a copy can help; other
    // errors are final.
    if (errno != EXDEV) {
        orvella::SetLastErrorForPath(newFileName);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return FALSE;
    }
    // As on Windows, a source that cannot be removed after the copy stays.
    if (!CopyFileA(existingFileName, newFileName, TRUE))
        return FALSE;
    // Reached only after a complete copy, so a failed one leaves the source in place.
    unlink(existingFileName);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    struct stat st {};
    if (!Stat(fileName, st))
        return FALSE;
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Linux unlinks a file even while it is open, so the share rule must be asked about
    // beforehand.
    if (!orvella::DeletionShared(fileName))
        return FALSE;
    if (unlink(fileName) != 0) {
        orvella::SetLastErrorForPath(fileName);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    struct stat st {};
    if (!Stat(fileName, st))
        return INVALID_FILE_ATTRIBUTES;
    return orvella::FileInfoFromStat(st).dwFileAttributes;
}

// The caller's structure is written only on success.
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID information) {
    if (infoLevel != GetFileExInfoStandard || !information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st {};
    if (!Stat(fileName, st))
        return FALSE;
    *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information) = orvella::FileInfoFromStat(st);
    return TRUE;
}
