// Replacing a file whole: the bytes go to a new file beside it, which is
// synced and renamed over it, so a reader, or a process killed meanwhile,
// sees the old file or the new one and never part of one.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

namespace orvella::spool {

// FALSE with the last error when it cannot be written; the old file stays.
BOOL ReplaceFileWhole(const std::string& path, const std::string& bytes);

} // namespace orvella::spool
