// Named objects of the user's session are files in one folder per kind below
// the session folder. A process holds an object through a shared flock on its
// file, so a hold ends with the last descriptor, also when the process is
// killed; whether a file exists means nothing.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/sync/unique_fd.h"

#include <functional>
#include <optional>
#include <string>

namespace orvella {

// SessionDir()/kind, created with mode 0700; "" with the last error set.
std::string SessionObjectDir(const char* kind);

// Opens (creating when asked) a file of the session folder for this process
// alone: mode 0600, no symlinks followed, not inherited by child programs.
UniqueFd OpenSessionFile(const std::string& path, int flags);

// flock that retries when a signal interrupts it.
bool LockFd(int fd, int operation);

// An exclusive lock on a file, held for the lifetime of the object.
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    explicit operator bool() const { return static_cast<bool>(m_fd); }
    int fd() const { return m_fd.get(); }

  private:
    UniqueFd m_fd;
};

enum class HoldMode { CreateOrOpen, OpenExisting };

struct SessionHold {
    UniqueFd fd;          // keeps the hold; open read-write
    bool existed = false; // another holder was there before
};

// Takes a hold on object `name` of `kind`. Testing for other holders and
// taking the hold happen under the kind's guard lock, so of many processes
// racing for a new name exactly one sees it new. `prepare`, when given, runs
// under that lock with the descriptor and whether the caller is the first
// holder; returning false abandons the hold. OpenExisting fails with
// ERROR_FILE_NOT_FOUND when nobody holds the object. Names longer than
// MAX_PATH, or too long to be a file name once encoded, give
// ERROR_FILENAME_EXCED_RANGE.
std::optional<SessionHold>
HoldSessionObject(const char* kind, const char* name, HoldMode mode,
                  const std::function<bool(int fd, bool first)>& prepare = {});

} // namespace orvella
