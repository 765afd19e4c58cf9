// Job times: milliseconds since 1970 (UTC) as the store keeps them, and
// SYSTEMTIME as callers and the shadow file see them.
#pragma once

#include "platform/spooler/winspool.h"

#include <cstdint>

namespace orvella::spool {

std::int64_t NowMs();
SYSTEMTIME ToSystemTime(std::int64_t ms);

} // namespace orvella::spool
