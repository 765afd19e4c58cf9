// Resource modules: the program's own string table and resource libraries
// loaded from files in the format of library_format.h. Texts are UTF-8.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <string>

// Loads a resource library from path, taken as given (callers pass a full
// path). Loading the same file again returns the same module and counts a
// reference. GetModuleFileNameA gives the library's full path without links.
// NULL on failure: ERROR_MOD_NOT_FOUND for a missing file,
// ERROR_BAD_EXE_FORMAT for a file that is not a resource library,
// ERROR_ACCESS_DENIED when it cannot be read.
HMODULE LoadLibraryA(LPCSTR path);

// Drops one reference; the last one unloads the library and its handle
// becomes invalid. The program's own module stays. FALSE with
// ERROR_INVALID_HANDLE for a module that is not loaded.
BOOL FreeLibrary(HMODULE module);

// NULL gives the program's own module. Otherwise the loaded library whose
// file name (without case) or, when name holds a "/", whose path is name;
// NULL with ERROR_MOD_NOT_FOUND when none is loaded. No reference is counted.
HMODULE GetModuleHandleA(LPCSTR name);

// Copies string id of module (NULL for the program) into buffer: at most
// bufferMax - 1 bytes, never ending inside a character, then a NUL. Returns
// the bytes copied; 0 with ERROR_RESOURCE_NAME_NOT_FOUND (and an empty
// buffer) when the string does not exist, with ERROR_INVALID_HANDLE for a
// module that is not loaded, with ERROR_INVALID_PARAMETER for no buffer or
// bufferMax < 1.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);

namespace orvella {

struct StringResource {
    UINT id;
    const char* text;
};

// Makes a copy of table the program module's strings, replacing any earlier
// table. FALSE with ERROR_INVALID_PARAMETER, keeping the earlier table, when
// an id repeats or a text is null, empty or not UTF-8.
BOOL RegisterProgramStrings(const StringResource* table, std::size_t count);

// The module strings are loaded from: the program until a library is set.
// NULL sets the program again.
void SetResourceModule(HMODULE module);
HMODULE GetResourceModule();

// String id of the current resource module, empty when it has none.
std::string LoadResourceString(UINT id);

} // namespace orvella
