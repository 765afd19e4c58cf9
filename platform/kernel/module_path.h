// The file a module was loaded from: the running program or a library.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

// The path of the running program for NULL or the program's own module, of
// a loaded library for its module; any other module gives 0 with
// ERROR_MOD_NOT_FOUND. Returns the length without the terminating NUL. When
// size is too small the path is cut to size - 1 characters and terminated,
// size is returned and the last error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

namespace orvella {

// The handle that names the running program (GetModuleHandleA(NULL)).
HMODULE ProgramModuleHandle();

// Libraries are loaded above this layer: their loader tells the path of a
// module it holds, false for one it does not hold.
using ModulePathLookup = bool (*)(HMODULE module, std::string& path);
void SetModulePathLookup(ModulePathLookup lookup);

} // namespace orvella
