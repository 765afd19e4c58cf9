// The running program's own path.
#pragma once

#include "platform/base/wintypes.h"

// The path of the running program when module is NULL; any other module
// gives 0 with ERROR_MOD_NOT_FOUND (no loadable code modules here). Returns
// the length without the terminating NUL. When size is too small the path
// is cut to size - 1 characters and terminated, size is returned and the
// last error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
