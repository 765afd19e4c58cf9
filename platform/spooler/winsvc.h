// The service manager, for the one service there is: "spooler". The
// spooler has no process of its own; it counts as running once its store
// exists, and starting it creates the store.
#pragma once

#include "platform/base/wintypes.h"

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;

inline constexpr DWORD SC_MANAGER_CONNECT = 0x0001;
inline constexpr DWORD SC_MANAGER_ALL_ACCESS = 0xF003F;
inline constexpr DWORD SERVICE_QUERY_STATUS = 0x0004;
inline constexpr DWORD SERVICE_START = 0x0010;
inline constexpr DWORD SERVICE_ALL_ACCESS = 0xF01FF;

inline constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_RUNNING = 4;

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};

// Only the local machine (NULL or "") and its active database (NULL).
SC_HANDLE OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD access);
// ERROR_SERVICE_DOES_NOT_EXIST for any name but "spooler" (any case).
SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD access);
BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status);
// ERROR_SERVICE_ALREADY_RUNNING when it runs; the store's error when it
// cannot be created.
BOOL StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv);
BOOL CloseServiceHandle(SC_HANDLE handle);
