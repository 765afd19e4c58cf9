// The one way this module fails: set the last error, return 0 (FALSE).
#pragma once

#include "platform/kernel/last_error.h"

namespace orvella::dib {

inline int Refuse(DWORD code) {
    SetLastError(code);
    return 0;
}

} // namespace orvella::dib
