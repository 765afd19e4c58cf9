// The spool folder scan: the virtual printer's spool files are found,
// waited for until complete and split into page files in the work folder.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

// Clears old temporary files (and with a fresh start the work folder's page
// files), then takes in the printer's new spool files, appending their
// pages to pageFiles; *reverseOrder and *pagesPerSheet come from the newest
// job's shadow file (0 when there is none). On Windows 95, 98 and Me the
// temporary page files are copied instead. Returns the number of spool
// files considered.
int ExtractSpoolFiles(BOOL freshStart, const std::string& workFolder,
                      std::vector<std::string>& pageFiles, int* reverseOrder, int* pagesPerSheet);

// Keeps the spool files of the printer's jobs. When the printer lists no job
// or keeps no printed jobs, the job ids say nothing: then the files kept are
// those whose shadow file names the printer "Orvella". Returns the number
// left; 0, after a message, when the jobs cannot be listed.
int CheckAllSPLFiles(std::vector<std::string>& spoolFiles);

// Whether the number at the first digit of the file's name is a job id.
BOOL IsFileOfJob(const std::string& path, const std::vector<DWORD>& jobIds);

// Whether some page file's name begins with stem (without regard to case).
BOOL IsSpoolFileLoaded(const std::string& stem, const std::vector<std::string>& pageFiles);

// Until the file's size holds for a second, then until it can be opened for
// writing (at most five tries a second apart). FALSE when it is still locked
// after the fifth try: a job still being spooled, which its own intake takes
// once it is complete; split now, the rest of it would be lost.
BOOL WaitForSpoolFile(const std::string& path);

BOOL IsWindowsNT();

// The temporary folder and the spool folder, with a trailing "/"; "" when
// the system cannot name one in 255 characters, so that nothing is listed
// or deleted in its place (an empty name would mean "/").
std::string IntakeTempFolder();
std::string IntakeSpoolFolder();

// Whether the shadow file beside a spool file names the printer: its name
// as a UTF-16 string of its own, as shadow files hold names.
bool ShadowNamesPrinter(const std::string& spoolFile, const std::string& printer);
