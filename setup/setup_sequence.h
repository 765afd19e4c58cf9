// The installation from start to end.
#pragma once

namespace orvella::setup {

inline constexpr unsigned kMonitorNameId = 103;

// The program's exit code: 1 on a system outside the NT family, else 0,
// also after a reported failure.
int RunSetup();

} // namespace orvella::setup
