// Listing a folder's entries that match a pattern.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/file_info.h"

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// fileName is a folder, "/", and a pattern (orvella::MatchWildcard); with no
// "/" the folder is the current one. Entries come sorted by name without
// regard to case, "." and ".." first where the pattern matches them (every
// folder lists them here, the root too). The entries are read at this call.
// Fails with INVALID_HANDLE_VALUE and ERROR_FILE_NOT_FOUND when nothing
// matches, ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);
