// Child processes started from a Windows command line.
#pragma once

#include "platform/process/wait.h"

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
inline constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;

inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a program with posix_spawn, never through a shell. The argument
// vector is the command line split by the Windows rules; when app is NULL
// its first word names the program (see orvella::FindProgram), otherwise app
// does (taken against the current folder, not searched). environment is
// NULL or a block of "NAME=value" strings ended by an empty one; cwd NULL
// keeps ours. Flags: NORMAL_PRIORITY_CLASS, CREATE_NO_WINDOW (there are no
// windows to hide) and CREATE_NEW_PROCESS_GROUP; others give
// ERROR_INVALID_PARAMETER. With STARTF_USESTDHANDLES the three standard
// handles are pipe or file handles of ours (NULL: /dev/null), whatever
// inheritHandles says; no other handle reaches the child. Window placement
// fields are ignored. The process and thread handles are closed with
// CloseHandle; the child is reaped even when nobody waits for it.
BOOL CreateProcessA(LPCSTR app, LPSTR cmdLine, LPVOID processAttributes, LPVOID threadAttributes,
                    BOOL inheritHandles, DWORD flags, LPVOID environment, LPCSTR cwd,
                    LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION info);

// STILL_ACTIVE while it runs; a child killed by a signal reports 128 plus
// the signal, or the code TerminateProcess gave. FALSE with
// ERROR_INVALID_HANDLE for anything but a process handle.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// Kills the process; its exit code becomes exitCode. FALSE with
// ERROR_ACCESS_DENIED when it has ended already.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// What this process was started with: here always the defaults (no flags).
void GetStartupInfoA(LPSTARTUPINFOA info);

DWORD GetCurrentProcessId();
