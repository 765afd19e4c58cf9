// The temporary folder and unique names in it.
#pragma once

#include "platform/base/wintypes.h"

// orvella::TempDir() with a trailing "/". Returns its length; when size is
// too small, the size needed (NUL included) and the buffer is left alone.
DWORD GetTempPathA(DWORD size, LPSTR buffer);

// Writes path + "/" + up to three characters of prefix + the number in hex
// + ".tmp" into tempFileName (MAX_PATH bytes). unique 0: picks a number
// whose file does not exist yet and creates the file (empty), as Windows
// does, so the name is the caller's; else uses unique's low 16 bits and
// creates nothing. Returns the number, or 0 with ERROR_DIRECTORY when path
// is no folder, ERROR_BUFFER_OVERFLOW when the name needs MAX_PATH or more.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName);
