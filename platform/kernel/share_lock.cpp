#include "platform/kernel/share_lock.h"

#include "platform/kernel/file_io.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/session_paths.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

// Encoding. Each file that is open through CreateFileA has a lock file
// SessionDir()/share/<device>-<inode>. Every handle holds shared locks on
// slots of it:
//   slot 0, 1, 2: the handle has read, write, delete access;
//   slot 3, 4, 5: the handle does not share read, write, delete.
// A new open with access A and share S clashes when, for some right R,
// R is in A and another handle holds "does not share R" (slot 3 + R), or R
// is not in S and another handle holds "has R" (slot R). Holding and looking
// happen under the lock file's guard. An open that asks for none of the
// three rights takes part in no check, as on Windows.

namespace orvella {
namespace {

constexpr DWORD kRights[3][2] = {
    {GENERIC_READ, FILE_SHARE_READ},
    {GENERIC_WRITE, FILE_SHARE_WRITE},
    {DELETE, FILE_SHARE_DELETE},
};
constexpr int kDeniesSlot = 3;

std::string LockFilePath(const struct stat& file) {
    char name[48];
    std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    return SessionFilePath("share", name);
}

bool Clashes(const SessionLockFile& lock, DWORD access, DWORD share) {
    for (int r = 0; r < 3; ++r) {
        if ((access & kRights[r][0]) && lock.HeldByOthers(kDeniesSlot + r))
            return true;
        if (!(share & kRights[r][1]) && lock.HeldByOthers(r))
            return true;
    }
    return false;
}

} // namespace

bool ShareLock::Acquire(const struct stat& file, DWORD access, DWORD share) {
    if (!(access & (GENERIC_READ | GENERIC_WRITE | DELETE)))
        return true;
    std::string path = LockFilePath(file);
    if (path.empty() || !m_file.OpenGuarded(path, true))
        return true;
    if (Clashes(m_file, access, share)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    for (int r = 0; r < 3; ++r) {
        if ((access & kRights[r][0]) && !m_file.Hold(r))
            return false;
        if (!(share & kRights[r][1]) && !m_file.Hold(kDeniesSlot + r))
            return false;
    }
    m_file.ReleaseGuard();
    return true;
}

bool DeletionShared(const char* path) {
    struct stat st {};
    if (stat(path, &st) != 0)
        return true;
    std::string lockPath = LockFilePath(st);
    SessionLockFile lock;
    if (lockPath.empty() || !lock.OpenGuarded(lockPath, false))
        return true;
    if (lock.HeldByOthers(kDeniesSlot + 2)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return true;
}

} // namespace orvella
