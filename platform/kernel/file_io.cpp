/*
 * Implements Windows file calls on POSIX descriptors. CreateFileA opens the descriptor, rejects
 * folders, takes the share lock, truncates if asked and only then registers a handle; until that
 * point a local owner closes the descriptor on each early return. The other calls turn the handle
 * back into its object and act on the descriptor, whose offset in the kernel is the file pointer.
 * Some successes also set the last error, because a return value alone can be ambiguous.
 */
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/path_errors.h"
#include "platform/kernel/share_lock.h"
#include "platform/kernel/unique_fd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The share lock lives as long as the open file. As a member of the derived class it is destroyed
// before the base closes the descriptor.
class FileObject : public orvella::FdObject {
  public:
    explicit FileObject(orvella::UniqueFd fd) : FdObject(fd.release()) {}
    orvella::ShareLock share;
};

// The dispositions are checked as one range from CREATE_NEW to TRUNCATE_EXISTING, unknown share
// bits are refused, and TRUNCATE_EXISTING needs write access.
bool ValidArguments(LPCSTR name, DWORD access, DWORD share, DWORD disposition) {
    if (!name || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
        (share & ~(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)))
        return false;
    return disposition != TRUNCATE_EXISTING || (access & GENERIC_WRITE);
}

// Opens as the disposition says; `existed` tells whether the file was there.
orvella::UniqueFd OpenForDisposition(LPCSTR name, int mode, DWORD disposition, bool& existed) {
    bool mayCreate =
        disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // Truncation is deliberately absent from the flags: the contents must survive if the share
    // check then refuses the open.
    int flags = mode | O_CLOEXEC;
    // A file removed between the two opens is made anew.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (mayCreate) {
            // Exclusive creation comes first because its outcome tells whether this call made the
            // file, which a plain O_CREAT would hide.
            orvella::UniqueFd made(open(name, flags | O_CREAT | O_EXCL, 0666));
            if (made || errno != EEXIST || disposition == CREATE_NEW) {
                existed = !made;
                return made;
            }
        }
        orvella::UniqueFd opened(open(name, flags));
        // Going round again is only for a file that may be created and has vanished since the
        // exclusive attempt found it.
        if (opened || errno != ENOENT || !mayCreate) {
            existed = static_cast<bool>(opened);
            return opened;
        }
    }
    // Reached when the file kept appearing and vanishing for all eight rounds.
    errno = ENOENT;
    return orvella::UniqueFd();
}

// Reads errno, so it has to run straight after the failed open.
void SetOpenError(LPCSTR name, DWORD disposition) {
    if (errno == EEXIST && disposition == CREATE_NEW)
        SetLastError(ERROR_FILE_EXISTS);
    else
        orvella::SetLastErrorForPath(name);
}

orvella::FdObject* LookupFd(HANDLE handle) {
    return orvella::LookupHandle<orvella::FdObject>(handle);
}

// The distance of SetFilePointer: 64 bits when the high half is given.
std::int64_t Distance(LONG low, const LONG* high) {
    if (!high)
        return low;
    // The low half goes through DWORD so that its sign does not spill into the high half: high 0
    // with low -1 is 4294967295, while -1 without a high half is one byte back.
    std::uint64_t bits = (std::uint64_t(DWORD(*high)) << 32) | DWORD(low);
    return static_cast<std::int64_t>(bits);
}

} // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPVOID,
                   DWORD creationDisposition, DWORD, HANDLE) {
    if (!ValidArguments(fileName, desiredAccess, shareMode, creationDisposition)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool read = desiredAccess & GENERIC_READ, write = desiredAccess & GENERIC_WRITE;
    // A request for neither read nor write still needs a descriptor, so it opens for reading.
    int mode = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    bool existed = false;
    orvella::UniqueFd fd = OpenForDisposition(fileName, mode, creationDisposition, existed);
    if (!fd) {
        SetOpenError(fileName, creationDisposition);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // A folder can be opened for reading on POSIX, so it has to be turned away here.
    if (fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The object owns the descriptor from here on, so the failures below close it by dropping the
    // object.
    auto file = std::make_unique<FileObject>(std::move(fd));
    if (!file->share.Acquire(st, desiredAccess, shareMode))
        return INVALID_HANDLE_VALUE;
    // Truncated only now that the share check has let the open through.
    bool truncate = creationDisposition == TRUNCATE_EXISTING ||
                    (creationDisposition == CREATE_ALWAYS && existed);
    // ftruncate needs a writable descriptor; CREATE_ALWAYS without write access has none, so the
    // file is truncated by name instead.
    if (truncate && (write ? ftruncate(file->fd(), 0) : ::truncate(fileName, 0)) != 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = orvella::RegisterHandle(std::move(file));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    // The call still succeeds in this case; the code is how a caller learns that the file was
    // already there.
    bool reportExisting =
        existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    orvella::FdObject* object = LookupFd(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The base is fetched apart so that the target can be checked before the seek to it. From an
    // end at 100, a distance of -30 gives 70, while -130 is refused as negative.
    off_t base = moveMethod == FILE_BEGIN ? 0 : lseek(object->fd(), 0, kWhence[moveMethod]);
    if (base < 0) {
        SetLastErrorFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t target = base + Distance(distance, distanceHigh);
    // Without a high half the result has to stay below 0xFFFFFFFF, since that value would read as
    // failure and larger ones would lose their upper bits.
    if (target < 0 || (!distanceHigh && target >= std::int64_t(INVALID_SET_FILE_POINTER))) {
        SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(object->fd(), target, SEEK_SET) < 0) {
        SetLastErrorFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
    // The low half may be 0xFFFFFFFF on success: callers tell by the code.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
    orvella::FdObject* object = LookupFd(file);
    if (!object)
        return FALSE;
    // Checked up front so that a read-only handle reports denied access, not the error ftruncate
    // would give.
    if ((fcntl(object->fd(), F_GETFL) & O_ACCMODE) == O_RDONLY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The file ends where the pointer stands, which can also lengthen it: at position 10 a 4-byte
    // file grows to 10, the gap reading as zeros.
    off_t here = lseek(object->fd(), 0, SEEK_CUR);
    if (here < 0 || ftruncate(object->fd(), here) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    orvella::FdObject* object = LookupFd(file);
    struct stat st {};
    if (!object)
        return INVALID_FILE_SIZE;
    if (fstat(object->fd(), &st) != 0) {
        SetLastErrorFromErrno();
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A file of 4294967295 bytes has a low half equal to INVALID_FILE_SIZE, so the cleared code is
    // what marks success.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE file) {
    orvella::FdObject* object = LookupFd(file);
    if (!object)
        return FALSE;
    // Returns once the kernel has written the file out. A pipe end has nothing to sync, so fsync
    // fails there and the call returns FALSE.
    if (fsync(object->fd()) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}
