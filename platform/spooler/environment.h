// The one environment the spooler serves.
#pragma once

#include "platform/base/wintypes.h"

namespace orvella::spool {

inline constexpr char kEnvironment[] = "Windows NT x86";

// NULL and "" name the current environment. FALSE with
// ERROR_INVALID_ENVIRONMENT for any other.
BOOL CheckEnvironment(LPCSTR environment);

} // namespace orvella::spool
