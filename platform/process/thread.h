// Threads of this process. There is no TerminateThread: a thread cannot be
// ended from outside safely, so callers ask their worker to stop instead.
#pragma once

#include "platform/process/wait.h"

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;

// Starts proc(param) at once on a new thread. The handle is signalled when
// proc returns; its result becomes the exit code. stackSize 0 takes the
// default. CREATE_SUSPENDED is not supported (ERROR_NOT_SUPPORTED).
// threadAttributes is ignored. NULL on failure.
HANDLE CreateThread(LPVOID threadAttributes, size_t stackSize, LPTHREAD_START_ROUTINE proc,
                    LPVOID param, DWORD flags, LPDWORD threadId);

// STILL_ACTIVE while the thread runs. Also accepts a child's thread handle.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

DWORD GetCurrentThreadId();
