// Anonymous pipes. Both ends are orvella::FdObject handles, so ReadFile,
// WriteFile and CloseHandle work on them as on files, and CreateProcessA can
// hand them to a child as standard handles.
#pragma once

#include "platform/base/wintypes.h"

using PHANDLE = HANDLE*;

// size is a hint for the pipe's capacity (0: the default). The ends are not
// inherited by children except as standard handles, so a reader sees the end
// of data once the child and the writer's handle are gone. pipeAttributes is
// ignored.
BOOL CreatePipe(PHANDLE readEnd, PHANDLE writeEnd, LPVOID pipeAttributes, DWORD size);

// Looks at waiting data without taking it: copies up to bufferSize bytes
// into buffer (may be NULL) and tells how many are waiting. An empty pipe
// whose writers are all gone gives FALSE with ERROR_BROKEN_PIPE, as on
// Windows. Any output pointer may be NULL.
BOOL PeekNamedPipe(HANDLE readEnd, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead,
                   LPDWORD totalBytesAvail, LPDWORD bytesLeftThisMessage);
