// A file in the session folder that lives exactly as long as some handle of
// ours holds it. A holder keeps shared OFD locks on "slot" bytes, so a hold
// belongs to one open descriptor and ends when it is closed, also when its
// process is killed. Looking at the holds and changing them happens under
// an exclusive lock on a guard byte, so "look, then take" is atomic between
// all our processes and threads. The last holder to let go removes the file.
#pragma once

#include "platform/kernel/unique_fd.h"

#include <string>

namespace orvella {

class SessionLockFile {
  public:
    SessionLockFile() = default;
    SessionLockFile(const SessionLockFile&) = delete;
    SessionLockFile& operator=(const SessionLockFile&) = delete;
    ~SessionLockFile();

    // Opens path (creating it with mode 0600 when create is set) and takes
    // the guard. False with the last error set (ERROR_FILE_NOT_FOUND when it
    // is missing and create is not set).
    bool OpenGuarded(const std::string& path, bool create);
    // Whether another open of the file holds slot (0, 1, 2, ...).
    bool HeldByOthers(int slot) const;
    // Whether another open of the file holds any slot.
    bool HeldByAnyone() const;
    bool Hold(int slot);
    void ReleaseGuard();
    // While guarded: removes the file when nobody else holds it, so that a
    // stale one is never taken for a live object.
    void RemoveIfUnheld();

    bool is_open() const { return static_cast<bool>(m_fd); }
    int fd() const { return m_fd.get(); }

  private:
    UniqueFd m_fd;
    std::string m_path;
};

} // namespace orvella
