#include "platform/spooler/store_file.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/kernel/unique_fd.h"
#include "platform/spooler/replace_file.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/store_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella::spool {
namespace {

std::string StorePath() {
    return SpoolRoot() + "/spooler.store";
}
std::string LockPath() {
    return SpoolRoot() + "/spooler.lock";
}

// The lock lives in its own file so that replacing the store never drops it;
// flock ends with the process, so a killed process leaves no lock behind.
UniqueFd TakeLock(bool exclusive, bool create) {
    if (create && !MakeDirectories(SpoolRoot())) {
        SetLastErrorFromErrno();
        return UniqueFd();
    }
    UniqueFd fd(::open(LockPath().c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644));
    if (!fd) {
        SetLastErrorFromErrno();
        return fd;
    }
    int rc;
    do
        rc = ::flock(fd.get(), exclusive ? LOCK_EX : LOCK_SH);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        SetLastErrorFromErrno();
        fd.reset();
    }
    return fd;
}

// Reads the whole store; a missing file is an empty store.
BOOL LoadLocked(StoreState& state) {
    UniqueFd fd(::open(StorePath().c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno != ENOENT) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        state = StoreState();
        return TRUE;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    if (!DecodeStore(text, state)) {
        SetLastError(ERROR_BADDB);
        return FALSE;
    }
    return TRUE;
}

// Writes a new file beside the store and renames it over the store.
BOOL SaveLocked(const StoreState& state) {
    return ReplaceFileWhole(StorePath(), EncodeStore(state));
}

} // namespace

BOOL ReadStore(StoreState& state) {
    UniqueFd lock = TakeLock(false, false);
    if (!lock) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
            return FALSE;
        state = StoreState(); // nothing has been created yet
        return TRUE;
    }
    return LoadLocked(state);
}

BOOL ChangeStore(const std::function<BOOL(StoreState&)>& change) {
    UniqueFd lock = TakeLock(true, true);
    StoreState state;
    if (!lock || !LoadLocked(state))
        return FALSE;
    if (!change(state))
        return FALSE;
    return SaveLocked(state);
}

bool StoreExists() {
    struct stat st {};
    return ::stat(StorePath().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

BOOL CreateStore() {
    if (!MakeDirectories(SpoolFolder()) || !MakeDirectories(DriverFolder())) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return ChangeStore([](StoreState&) { return TRUE; });
}

} // namespace orvella::spool
