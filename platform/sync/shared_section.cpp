#include "platform/sync/shared_section.h"

#include "platform/kernel/last_error.h"
#include "platform/sync/session_object.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella {

void* AttachSharedSection(const char* name, size_t size) {
    if (!name || !*name || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto prepare = [size](int fd, bool first) {
        struct stat st {};
        bool ok = fstat(fd, &st) == 0;
        if (ok && first)
            ok = ftruncate(fd, 0) == 0; // what a dead last holder left is gone
        if (ok && (first || static_cast<size_t>(st.st_size) < size))
            ok = ftruncate(fd, static_cast<off_t>(size)) == 0;
        if (!ok)
            SetLastErrorFromErrno();
        return ok;
    };
    auto hold = HoldSessionObject("section", name, HoldMode::CreateOrOpen, prepare);
    if (!hold)
        return nullptr;
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, hold->fd.get(), 0);
    if (base == MAP_FAILED) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    // Neither the mapping nor the hold ends before the process does.
    hold->fd.release();
    return base;
}

} // namespace orvella
