// A hold on a named object of the user's session: a file below the session
// folder whose holds are the kernel's session locks, so a hold ends with its
// handle, also when the process is killed.
#pragma once

#include "platform/kernel/session_lock_file.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvella {

enum class HoldMode { CreateOrOpen, OpenExisting };

struct SessionHold {
    std::unique_ptr<SessionLockFile> file; // keeps the hold; open read-write
    bool existed = false;                  // another holder was there before
};

// Takes a hold on object `name` of `kind`. Testing for other holders and
// taking the hold happen under the file's guard, so of many processes racing
// for a new name exactly one sees it new. `prepare`, when given, runs under
// the guard with the descriptor and whether the caller is the first holder;
// returning false abandons the hold. OpenExisting fails with
// ERROR_FILE_NOT_FOUND when nobody holds the object. Names longer than
// MAX_PATH, or too long for a file name once encoded, are refused.
std::optional<SessionHold>
HoldSessionObject(const char* kind, const char* name, HoldMode mode,
                  const std::function<bool(int fd, bool first)>& prepare = {});

} // namespace orvella
