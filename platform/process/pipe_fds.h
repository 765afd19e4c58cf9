// A pipe's two descriptors, closed on exec so no child inherits them unasked.
#pragma once

#include "platform/kernel/unique_fd.h"

#include <fcntl.h>

namespace orvella {

// False with errno set. extraFlags: e.g. O_NONBLOCK for both ends.
inline bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd, int extraFlags = 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | extraFlags) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

} // namespace orvella
