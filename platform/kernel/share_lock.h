// Share modes of open files between all our processes.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/session_lock_file.h"

struct stat;

namespace orvella {

// The share-mode record of one open handle. Its locks live in a lock file
// per file (device and inode) in the session folder; see share_lock.cpp.
class ShareLock {
  public:
    // Checks an open with `access` (GENERIC_READ, GENERIC_WRITE, DELETE) and
    // `share` (FILE_SHARE_*) against every open handle of the file and
    // records it. False with ERROR_SHARING_VIOLATION when they clash. Without
    // a session folder nothing is recorded or checked.
    bool Acquire(const struct stat& file, DWORD access, DWORD share);

  private:
    SessionLockFile m_file;
};

// Whether `path` may be deleted or renamed now: false with
// ERROR_SHARING_VIOLATION while an open handle of it does not share deletion.
bool DeletionShared(const char* path);

} // namespace orvella
