/*
 * Loads and saves the spooler's store, with a separate lock file beside it to order readers and
 * writers. ReadStore decodes the text into the caller's StoreState, a private copy whose edits are
 * not saved. Lasting edits go through ChangeStore, which decodes, runs the callback and encodes
 * inside one locked rewrite.
 */
#include "platform/spooler/store_file.h"

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/store_codec.h"

#include <sys/stat.h>

namespace orvella::spool {
namespace {

std::string StorePath() {
    return SpoolRoot() + "/spooler.store";
}
std::string LockPath() {
    return SpoolRoot() + "/spooler.lock";
}

// A store not yet written is an empty one; a file that is there must decode.
BOOL Decode(const std::string& text, bool exists, StoreState& state) {
    // Clears what an earlier call left in state, so a missing store really reads as empty.
    state = StoreState();
    if (exists && !DecodeStore(text, state)) {
        SetLastError(ERROR_BADDB);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL ReadStore(StoreState& state) {
    UniqueFd lock = LockFile(LockPath(), LockKind::Shared, false);
    if (!lock) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
            return FALSE;
        state = StoreState(); // nothing has been created yet
        return TRUE;
    }
    std::string text;
    bool exists = ReadWholeFile(StorePath(), text);
    // The lock file can exist before the store does, so a missing store is still no error here.
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    return Decode(text, exists, state);
}

BOOL ChangeStore(const std::function<BOOL(StoreState&)>& change) {
    if (!MakeDirectories(SpoolRoot())) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return RewriteFileLocked(StorePath(), LockPath(), [&](std::string& text, bool exists) {
        StoreState state;
        if (!Decode(text, exists, state) || !change(state))
            return FALSE;
        text = EncodeStore(state);
        return TRUE;
    });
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
    // A change that edits nothing: it writes an empty store when none exists, keeps the records of
    // an existing one, and fails with ERROR_BADDB on a damaged one.
    return ChangeStore([](StoreState&) { return TRUE; });
}

} // namespace orvella::spool
