// The system's list of renames to do at its next start
// ("PendingFileRenameOperations": zero-terminated strings in pairs, source
// then target, the list ended by an empty string).
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

namespace orvella::setup {

// Removes every pair whose source is exactly source; the rest keeps its
// order. data is the value's bytes; a list cut off inside a pair is kept
// from there on as it is.
void RemovePendingRenames(std::vector<BYTE>& data, const std::string& source);

// Edits the value in the registry: read into 16384 bytes with its type, the
// pairs removed, written back with its type and new length. Nothing when the
// key cannot be opened or the value not read.
void CancelPendingRenamesOf(const std::string& source);

} // namespace orvella::setup
