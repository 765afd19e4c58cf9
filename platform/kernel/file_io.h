// Files opened as handles, with Windows access rights, share modes and
// creation dispositions.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD DELETE = 0x00010000;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Share modes hold between every handle of every process of ours: an open
// whose access another handle does not share, or that does not share an
// access another handle has, fails with ERROR_SHARING_VIOLATION (32), and
// the file is then neither created nor truncated. Locks end with the handle,
// also when its process is killed. Programs that do not use these calls are
// not held back.
// CREATE_NEW on an existing file: ERROR_FILE_EXISTS. CREATE_ALWAYS and
// OPEN_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS, else
// with ERROR_SUCCESS. A folder gives ERROR_ACCESS_DENIED. Handles are never
// inherited by child programs (securityAttributes is ignored; standard
// handles are passed to a child explicitly); flags and template are ignored.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPVOID securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// On files and pipes alike. overlapped must be NULL. A file read at its end
// gives TRUE with 0 bytes; a pipe whose writers are gone gives FALSE with
// ERROR_BROKEN_PIPE (also for a write whose readers are gone).
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPVOID overlapped);

// distanceHigh, when not NULL, makes the distance 64 bits and receives the
// high half of the new position. Without it a position past 4 GiB - 2 fails
// with ERROR_INVALID_PARAMETER. Before the start: ERROR_NEGATIVE_SEEK.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
