/*
 * Turns a kind and name into a session file and takes a hold on it. The order matters: guard, test
 * for holders, prepare, hold, then release the guard.
 */
#include "platform/sync/session_object.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/session_paths.h"

#include <cstring>

namespace orvella {

std::optional<SessionHold> HoldSessionObject(const char* kind, const char* name, HoldMode mode,
                                             const std::function<bool(int, bool)>& prepare) {
    if (std::strlen(name) > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    std::string path = SessionFilePath(kind, name);
    if (path.empty())
        return std::nullopt;
    SessionHold hold{std::make_unique<SessionLockFile>(), false};
    if (!hold.file->OpenGuarded(path, mode == HoldMode::CreateOrOpen))
        return std::nullopt;
    // Must come before this call's own Hold, as the answer is meant to tell whether somebody else
    // was there.
    hold.existed = hold.file->HeldByAnyone();
    // A file nobody holds is what a dead holder left: it names no object.
    if (mode == HoldMode::OpenExisting && !hold.existed) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    if ((prepare && !prepare(hold.file->fd(), !hold.existed)) || !hold.file->Hold(0))
        return std::nullopt;
    // Dropped only once the hold is in place, so the next process to get the guard finds the
    // object existing.
    hold.file->ReleaseGuard();
    return hold;
}

} // namespace orvella
