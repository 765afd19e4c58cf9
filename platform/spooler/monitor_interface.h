// Between the spooler and a port monitor module. A port monitor is a shared
// library in the system folder that exports
//
//   extern "C" const OrvellaMonitor* InitializeOrvellaMonitor(const OrvellaMonitorHost* host);
//
// Only plain C data crosses, and results are Windows error codes (0 for
// success), so a module needs none of the spooler's libraries and keeps no
// state of the spooler's (its last error, its handles) apart from it.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr DWORD kOrvellaMonitorVersion = 1;
inline constexpr char kOrvellaMonitorEntry[] = "InitializeOrvellaMonitor";

// What the spooler offers a monitor. Registry paths are relative to the
// monitor's own key, HKEY_LOCAL_MACHINE
// "System\CurrentControlSet\control\Print\Monitors\<monitor name>".
struct OrvellaMonitorHost {
    DWORD size; // sizeof(OrvellaMonitorHost)
    const char* monitorName;
    void* context; // the spooler's own
    // ERROR_SUCCESS when the key exists, ERROR_FILE_NOT_FOUND when not.
    DWORD (*OpenKey)(const OrvellaMonitorHost* host, const char* subKey);
    DWORD (*CreateKey)(const OrvellaMonitorHost* host, const char* subKey);
    // The key and everything below it.
    DWORD (*DeleteKey)(const OrvellaMonitorHost* host, const char* subKey);
    // A REG_SZ value: ERROR_FILE_NOT_FOUND when the key or the value is
    // missing, ERROR_MORE_DATA when it does not fit with its terminating zero.
    DWORD(*QueryString)
    (const OrvellaMonitorHost* host, const char* subKey, const char* value, char* buffer,
     DWORD size);
    // Starts program detached, with arguments split by the Windows
    // command-line rules into its further arguments; never through a shell.
    // The program is not waited for.
    DWORD(*StartCommand)
    (const OrvellaMonitorHost* host, const char* program, const char* arguments);
};

// A job that the spooler has written completely to the spool folder.
struct OrvellaPortJob {
    DWORD jobId;
    const char* printerName;
    const char* documentName;
    const char* spoolFile;
    const char* shadowFile;
};

struct OrvellaMonitor {
    DWORD size; // sizeof(OrvellaMonitor)
    DWORD version;
    // Makes a new port and writes its name into portName.
    DWORD (*AddPort)(const OrvellaMonitorHost* host, char* portName, DWORD size);
    DWORD (*DeletePort)(const OrvellaMonitorHost* host, const char* portName);
    // Hands a complete job on from its port.
    DWORD(*EndDocPort)
    (const OrvellaMonitorHost* host, const char* portName, const OrvellaPortJob* job);
};

using OrvellaMonitorEntry = const OrvellaMonitor* (*)(const OrvellaMonitorHost* host);
