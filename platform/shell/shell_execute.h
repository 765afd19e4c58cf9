// Opening a file or an address with the desktop's default program.
#pragma once

#include "platform/base/wintypes.h"

// Results of ShellExecuteA at or below 32 are errors.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// Only the "open" verb (NULL means it) exists: the file or address goes as
// one argument to xdg-open, found beside the program or on PATH and started
// without a shell; nobody waits for it. An address is anything that begins
// with a scheme ("https:", "mailto:"); everything else is a path, made
// absolute against directory (or the current folder) and required to exist.
// Returns a value above 32 once the opener has started, else an SE_ERR_*
// code with the last error set: SE_ERR_FNF / SE_ERR_PNF for a missing file
// or folder, SE_ERR_NOASSOC for another verb, for parameters (programs are
// not started this way) or when no opener is installed. The window and the
// show command are not used.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int showCommand);
