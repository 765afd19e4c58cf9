// The spooler's calls fail by setting the last error and returning FALSE.
#pragma once

#include "platform/kernel/last_error.h"

namespace orvella::spool {

inline BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace orvella::spool
