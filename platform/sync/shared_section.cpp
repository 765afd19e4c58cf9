/*
 * Maps a named session file as shared memory, using the session hold to tell whether its contents
 * are live or left over. The file is sized in the prepare callback, under the guard, so no second
 * attacher sees it half set up.
 */
#include "platform/sync/shared_section.h"

#include "platform/kernel/last_error.h"
#include "platform/sync/session_object.h"

#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvella {
namespace {

// Neither a section's mapping nor its hold ends before the process does.
void KeepForLife(std::unique_ptr<SessionLockFile> hold) {
    static std::mutex lock;
    // Allocated and not deleted, so no destructor at exit drops the holds while other threads may
    // still use the memory.
    static auto* holds = new std::vector<std::unique_ptr<SessionLockFile>>;
    std::lock_guard<std::mutex> guard(lock);
    holds->push_back(std::move(hold));
}

} // namespace

void* AttachSharedSection(const char* name, size_t size) {
    if (!name || !*name || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto prepare = [size](int fd, bool first) {
        struct stat st {};
        bool ok = fstat(fd, &st) == 0;
        // Cutting to zero before growing makes the kernel supply zeros; setting the same size
        // directly would keep the old bytes.
        if (ok && first)
            ok = ftruncate(fd, 0) == 0; // what a dead last holder left is gone
        // A section only grows: asking for 8192 bytes of a 4096-byte one extends it, asking for
        // 1024 leaves it alone.
        if (ok && (first || static_cast<size_t>(st.st_size) < size))
            ok = ftruncate(fd, static_cast<off_t>(size)) == 0;
        if (!ok)
            SetLastErrorFromErrno();
        return ok;
    };
    auto hold = HoldSessionObject("section", name, HoldMode::CreateOrOpen, prepare);
    if (!hold)
        return nullptr;
    UniqueFd view = hold->file->OpenForMapping();
    if (!view)
        return nullptr;
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, view.get(), 0);
    if (base == MAP_FAILED) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    // Kept only after mapping succeeds; on the earlier returns the hold ends with its local owner.
    KeepForLife(std::move(hold->file));
    return base;
}

} // namespace orvella
