// The millisecond clock and sleeping.
#pragma once

#include "platform/base/wintypes.h"

// Milliseconds of the monotonic clock; wraps after 49.7 days as on Windows,
// so callers take differences of two readings.
DWORD GetTickCount();

// Sleeps ms milliseconds (INFINITE: for good); 0 gives up the time slice.
void Sleep(DWORD ms);
