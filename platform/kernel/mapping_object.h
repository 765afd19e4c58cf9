// The kernel object behind a file-mapping handle.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/session_lock_file.h"
#include "platform/kernel/unique_fd.h"

#include <cstdint>

namespace orvella {

class MappingObject : public KernelObject {
  public:
    int descriptor() const { return named.is_open() ? named.fd() : own.get(); }

    UniqueFd own;          // unnamed: shared memory, or the mapped file's duplicate
    SessionLockFile named; // named: the session file, held while the handle lives
    std::uint64_t size = 0;
    DWORD access = 0; // the FILE_MAP_* rights of this handle
};

} // namespace orvella
