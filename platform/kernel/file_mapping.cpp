/*
 * Makes the objects behind mapping handles; no bytes are mapped into memory at this stage.
 * CreateFileMappingA picks one of three sources (an open file, a named session file or an
 * anonymous memfd), and its helper fills a MappingObject with a descriptor and a size.
 * OpenFileMappingA goes through the same named path with size 0, which means open but never
 * create. Register then moves the finished object into the handle table and sets the last error.
 */
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/handles.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/mapping_object.h"
#include "platform/kernel/session_paths.h"

#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

using orvella::MappingObject;

// HoldNamed both tests and takes this slot, so all processes must agree on the number or they
// would miss each other's holds.
constexpr int kHolderSlot = 0;

// A failed fstat gives 0, the same answer as for a fresh, empty file.
std::uint64_t FileSize(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Bytes gained by growing read as zero, which is what makes new shared memory zeroed.
bool Resize(int fd, std::uint64_t size) {
    if (ftruncate(fd, static_cast<off_t>(size)) == 0)
        return true;
    SetLastErrorFromErrno();
    return false;
}

bool MapFile(MappingObject& mapping, HANDLE file, DWORD protect, std::uint64_t size) {
    auto* object = orvella::LookupHandle<orvella::FdObject>(file);
    if (!object)
        return false;
    // Access is read from the descriptor itself. A write-only one is refused even for
    // PAGE_READWRITE, since mmap needs a file open for reading whatever the protection.
    int mode = fcntl(object->fd(), F_GETFL) & O_ACCMODE;
    bool readable = mode != O_WRONLY, writable = mode != O_RDONLY;
    struct stat st {};
    if (!readable || (protect == PAGE_READWRITE && !writable) || fstat(object->fd(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::uint64_t current = static_cast<std::uint64_t>(st.st_size);
    if (size == 0 && current == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return false;
    }
    // With a file of 100 bytes, size 4096 grows it to 4096, while size 50 leaves the file alone
    // and the mapping covers its first 50 bytes.
    if (size > current) {
        // Only a mapping that may write can make the file longer.
        if (protect != PAGE_READWRITE) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        if (!Resize(object->fd(), size))
            return false;
    }
    // The mapping gets its own descriptor, so closing the file handle does not end it.
    mapping.own.reset(fcntl(object->fd(), F_DUPFD_CLOEXEC, 0));
    if (!mapping.own) {
        SetLastErrorFromErrno();
        return false;
    }
    mapping.size = size == 0 ? current : size;
    return true;
}

bool MapAnonymous(MappingObject& mapping, std::uint64_t size) {
    // The name is a mere label: memfds may share one without sharing memory.
    mapping.own.reset(memfd_create("orvella-mapping", MFD_CLOEXEC));
    if (!mapping.own) {
        SetLastErrorFromErrno();
        return false;
    }
    mapping.size = size;
    return Resize(mapping.own.get(), size);
}

// Takes a hold on the named mapping's session file, making it new when
// `size` is given and nobody holds it. existed tells which happened.
bool HoldNamed(MappingObject& mapping, LPCSTR name, std::uint64_t size, bool& existed) {
    std::string path = orvella::SessionFilePath("mapping", name);
    if (path.empty())
        return false;
    // Size 0 can stand for open only because CreateFileMappingA refuses it for shared memory.
    const bool create = size > 0;
    // Removing a leftover file calls for another round with a new file; the limit keeps processes
    // that race for one name from looping forever.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (!mapping.named.OpenGuarded(path, create))
            return false;
        existed = mapping.named.HeldByOthers(kHolderSlot);
        std::uint64_t found = FileSize(mapping.named.fd());
        // Without another holder, only an empty file may be used, and only to create. If 4096
        // bytes were left behind and 8192 are asked for, the first round unlinks the old file and
        // the next sizes a new one to 8192.
        if (!existed && (found != 0 || !create)) {
            // Left by holders that are gone; views of it may live on, so it
            // is unlinked, never reused.
            mapping.named.RemoveIfUnheld();
            if (!create) {
                SetLastError(ERROR_FILE_NOT_FOUND);
                return false;
            }
            continue;
        }
        if (!existed && !Resize(mapping.named.fd(), size))
            return false;
        // The hold must be in place before the guard is released, or another process could take
        // the sized file for a leftover and unlink it.
        if (!mapping.named.Hold(kHolderSlot))
            return false;
        mapping.named.ReleaseGuard();
        mapping.size = existed ? found : size;
        return true;
    }
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

HANDLE Register(std::unique_ptr<MappingObject> mapping, DWORD lastError) {
    HANDLE handle = orvella::RegisterHandle(std::move(mapping));
    // Set on success too, because the last error is how a caller tells a new mapping from an
    // existing one.
    SetLastError(handle ? lastError : ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPVOID, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 0
    // give 4 GiB.
    std::uint64_t size = (std::uint64_t(maximumSizeHigh) << 32) | maximumSizeLow;
    bool named = name && *name;
    bool pagefile = file == INVALID_HANDLE_VALUE;
    if ((protect != PAGE_READONLY && protect != PAGE_READWRITE) || (pagefile && size == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (named && !pagefile) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto mapping = std::make_unique<MappingObject>();
    mapping->access = protect == PAGE_READWRITE ? FILE_MAP_ALL_ACCESS : FILE_MAP_READ;
    bool existed = false;
    bool made = !pagefile ? MapFile(*mapping, file, protect, size)
                : named   ? HoldNamed(*mapping, name, size, existed)
                          : MapAnonymous(*mapping, size);
    if (!made)
        return nullptr;
    return Register(std::move(mapping), existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mapping = std::make_unique<MappingObject>();
    mapping->access = desiredAccess;
    bool existed = false;
    if (!HoldNamed(*mapping, name, 0, existed))
        return nullptr;
    return Register(std::move(mapping), ERROR_SUCCESS);
}
