// The Windows folder and the system folder, below the system root. Both
// are created when missing, as they always exist on Windows.
#pragma once

#include "platform/base/wintypes.h"

// The length copied without the terminating zero; when size is too small,
// the size needed with it and nothing copied; 0 with the last error on failure.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
