// Files replaced whole under a lock. A writer takes an exclusive flock on a
// lock file of its own (the data file itself is replaced, so a lock on it
// would not hold across writers), reads the file as it is now, and writes
// the new bytes to a fresh file beside it that is synced and renamed over
// it: a reader, or a process killed meanwhile, sees the old file or the new
// one and never part of one, and two writers never lose each other's change.
// flock ends with the process, so a killed writer leaves no lock behind.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/unique_fd.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvella {

enum class LockKind { Shared, Exclusive };

// Locks lockPath, creating it when create is set; the lock holds until the
// descriptor closes. An empty descriptor with the last error set on failure.
UniqueFd LockFile(const std::string& lockPath, LockKind kind, bool create);

// Reads a whole regular file. False with the last error: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND when it is missing, ERROR_ACCESS_DENIED when it is
// not a regular file (a FIFO in its place does not block the reader).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces path with bytes. An existing file's permission bits are kept; a
// new file gets 0666 less the umask. FALSE with the last error, the old file
// left as it was.
BOOL ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Under an exclusive lock on lockPath (created when missing), hands change
// the file's bytes (empty, and exists false, when there is no file) and
// replaces the file with what change leaves there. change returns FALSE,
// with the last error set, to leave the file alone; bytes left as they were
// write nothing. FALSE with the last error when the file cannot be read or
// replaced.
using FileChange = std::function<BOOL(std::string& bytes, bool exists)>;
BOOL RewriteFileLocked(const std::string& path, const std::string& lockPath,
                       const FileChange& change);

} // namespace orvella
