// The print spooler's calls, with the Windows names, layouts and error
// codes. Printer, port, monitor and driver names are compared without regard
// to case. Only the local server is served: a server name other than NULL
// or "" fails with ERROR_INVALID_NAME. Structures handed back are packed into
// the caller's buffer with their strings and device modes behind them; a
// buffer too small gives FALSE, ERROR_INSUFFICIENT_BUFFER and the size needed.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/devmode.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Access rights of a printer handle.
inline constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
inline constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

inline constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;
inline constexpr DWORD PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS = 0x00000100;

inline constexpr DWORD PRINTER_CONTROL_PURGE = 3;

inline constexpr DWORD JOB_CONTROL_CANCEL = 3;
inline constexpr DWORD JOB_CONTROL_DELETE = 5;

inline constexpr DWORD JOB_STATUS_ERROR = 0x00000002;
inline constexpr DWORD JOB_STATUS_SPOOLING = 0x00000008;
inline constexpr DWORD JOB_STATUS_PRINTING = 0x00000010;
inline constexpr DWORD JOB_STATUS_PRINTED = 0x00000080;

inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;

struct PRINTER_DEFAULTSA {
    LPSTR pDatatype;
    DEVMODEA* pDevMode;
    DWORD DesiredAccess;
};

struct PRINTER_INFO_2A {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;
    LPSTR pDriverName;
    LPSTR pComment;
    LPSTR pLocation;
    DEVMODEA* pDevMode;
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    LPVOID pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

struct JOB_INFO_2A {
    DWORD JobId;
    LPSTR pPrinterName;
    LPSTR pMachineName;
    LPSTR pUserName;
    LPSTR pDocument;
    LPSTR pNotifyName;
    LPSTR pDatatype;
    LPSTR pPrintProcessor;
    LPSTR pParameters;
    LPSTR pDriverName;
    DEVMODEA* pDevMode;
    LPSTR pStatus;
    LPVOID pSecurityDescriptor;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD TotalPages;
    DWORD Size;
    SYSTEMTIME Submitted;
    DWORD Time;
    DWORD PagesPrinted;
};

struct MONITOR_INFO_1A {
    LPSTR pName;
};

struct MONITOR_INFO_2A {
    LPSTR pName;
    LPSTR pEnvironment;
    LPSTR pDLLName;
};

struct PORT_INFO_2A {
    LPSTR pPortName;
    LPSTR pMonitorName;
    LPSTR pDescription;
    DWORD fPortType;
    DWORD Reserved;
};

struct DRIVER_INFO_2A {
    DWORD cVersion;
    LPSTR pName;
    LPSTR pEnvironment;
    LPSTR pDriverPath;
    LPSTR pDataFile;
    LPSTR pConfigFile;
};

using PRINTER_DEFAULTS = PRINTER_DEFAULTSA;
using PRINTER_INFO_2 = PRINTER_INFO_2A;
using JOB_INFO_2 = JOB_INFO_2A;
using MONITOR_INFO_2 = MONITOR_INFO_2A;
using DRIVER_INFO_2 = DRIVER_INFO_2A;

// Printers and their queues. Without defaults the handle has
// PRINTER_ACCESS_USE; a printer that does not exist gives
// ERROR_INVALID_PRINTER_NAME.
BOOL OpenPrinterA(LPCSTR printerName, HANDLE* printer, PRINTER_DEFAULTSA* defaults);
BOOL ClosePrinter(HANDLE printer);
// Level 2 only (ERROR_INVALID_LEVEL otherwise).
BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// Level 0 with PRINTER_CONTROL_PURGE deletes every job of the printer and
// its files; level 2 with command 0 changes the port, driver, comment,
// location, attributes, priorities and device mode (the name stays). Both
// need PRINTER_ACCESS_ADMINISTER.
BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD command);
// Jobs firstJob to firstJob + count - 1 in queue order, level 2 only.
BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size,
               LPDWORD needed, LPDWORD returned);
// Level 0 with JOB_CONTROL_CANCEL or JOB_CONTROL_DELETE: the job leaves the
// queue and its files are deleted; a job still being written fails its
// writer with ERROR_PRINT_CANCELLED.
BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE info, DWORD command);
// PRINTER_ENUM_LOCAL, level 2.
BOOL EnumPrintersA(DWORD flags, LPCSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned);
// Level 2: the port, driver and print processor "WinPrint" must exist, the
// datatype must be one it takes ("RAW", "NT EMF 1.008", "TEXT"). The device
// mode given is checked against the driver's; without one the printer gets
// the driver's default. Returns a handle with PRINTER_ALL_ACCESS, or NULL.
HANDLE AddPrinterA(LPCSTR serverName, DWORD level, LPBYTE info);
// Deletes the printer (needs PRINTER_ACCESS_ADMINISTER) with its jobs.
BOOL DeletePrinter(HANDLE printer);

BOOL SetDefaultPrinterA(LPCSTR printerName);
BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size);

// Monitors: AddMonitorA loads the monitor's module from the system folder
// (ERROR_MOD_NOT_FOUND when it is missing, ERROR_PROC_NOT_FOUND or
// ERROR_INVALID_PRINT_MONITOR when it is not a port monitor). Levels 1 and 2.
BOOL EnumMonitorsA(LPCSTR serverName, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned);
BOOL AddMonitorA(LPCSTR serverName, DWORD level, LPBYTE info);
// ERROR_PRINT_MONITOR_IN_USE while one of its ports exists.
BOOL DeleteMonitorA(LPCSTR serverName, LPCSTR environment, LPCSTR monitorName);

// Ports are made and removed by their monitor. DeletePortA fails with
// ERROR_BUSY while a printer uses the port.
BOOL AddPortA(LPCSTR serverName, HWND window, LPCSTR monitorName);
BOOL DeletePortA(LPCSTR serverName, HWND window, LPCSTR portName);
// Level 2.
BOOL EnumPortsA(LPCSTR serverName, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                LPDWORD returned);

// Drivers of the environment "Windows NT x86" (NULL names it too).
BOOL GetPrinterDriverDirectoryA(LPCSTR serverName, LPCSTR environment, DWORD level, LPBYTE buffer,
                                DWORD size, LPDWORD needed);
// Level 2. The three files must exist (ERROR_FILE_NOT_FOUND), the driver
// and configuration files must be the driver's modules (ERROR_BAD_DRIVER)
// and the data file a printer description it reads (ERROR_INVALID_DATA).
// Adding a driver again replaces it.
BOOL AddPrinterDriverA(LPCSTR serverName, DWORD level, LPBYTE info);

// The names the viewer's code is written with.
inline BOOL OpenPrinter(LPCSTR printerName, HANDLE* printer, PRINTER_DEFAULTS* defaults) {
    return OpenPrinterA(printerName, printer, defaults);
}
inline BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterA(printer, level, buffer, size, needed);
}
inline BOOL SetPrinter(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
    return SetPrinterA(printer, level, info, command);
}
inline BOOL EnumJobs(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer,
                     DWORD size, LPDWORD needed, LPDWORD returned) {
    return EnumJobsA(printer, firstJob, count, level, buffer, size, needed, returned);
}
inline BOOL SetJob(HANDLE printer, DWORD jobId, DWORD level, LPBYTE info, DWORD command) {
    return SetJobA(printer, jobId, level, info, command);
}
