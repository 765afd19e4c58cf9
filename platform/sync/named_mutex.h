// Mutexes, named ones shared by every process of the user's session.
// A name exists while any process holds a handle of it; ownership is the
// creator's when it asks for it and the name is new.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD MUTEX_MODIFY_STATE = 0x0001;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// A new name leaves ERROR_SUCCESS, an existing one ERROR_ALREADY_EXISTS with
// a valid handle. NULL or "" makes an unnamed mutex. Security attributes are
// not used: the session folder is the user's alone.
HANDLE CreateMutexA(LPVOID securityAttributes, BOOL initialOwner, LPCSTR name);

// NULL with ERROR_FILE_NOT_FOUND when no process holds the name.
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);

// FALSE with ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);
