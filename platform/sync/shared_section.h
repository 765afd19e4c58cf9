// Memory shared by every running process that attaches the same name: it
// reads as zero while no process holds it, is kept while any does, and the
// first attacher after the last holder ended (also by a kill) zeroes it.
#pragma once

#include <cstddef>

namespace orvella {

// The section's base address, attached for the rest of the process's life,
// or NULL with the last error set. A later attacher asking for more bytes
// than the section has grows it with zeros.
void* AttachSharedSection(const char* name, size_t size);

} // namespace orvella
