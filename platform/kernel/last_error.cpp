/*
 * Keeps one Windows error code per thread and turns errno values into such codes, so failed POSIX
 * calls reach callers as Windows errors.
 */
#include "platform/kernel/last_error.h"

#include <cerrno>

namespace {
// Per thread, so a failure elsewhere cannot replace the code before its caller reads it.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }

DWORD ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    // Also what errno gives for a missing parent folder; SetLastErrorForPath tells the two apart.
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_BUSY;
    // A non-blocking fcntl lock refused by another holder, as in SessionLockFile::Hold, can end
    // here.
    case EAGAIN:
        return ERROR_LOCK_VIOLATION;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

// Call it before any cleanup that may change errno.
void SetLastErrorFromErrno() { SetLastError(ErrorFromErrno(errno)); }
