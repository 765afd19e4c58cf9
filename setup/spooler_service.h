// Making sure the spooler service runs before anything is installed.
#pragma once

namespace orvella::setup {

// 1 when the service runs (already, or after being started and polled
// while it starts), 0 otherwise. Prints to standard output what it did
// when it had to start the service.
int EnsureSpoolerRunning();

} // namespace orvella::setup
