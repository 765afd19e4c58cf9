// Where the spooler keeps things below the system root, as Windows keeps
// them below its Windows folder.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

namespace orvella::spool {

std::string SystemFolder(); // system32
std::string SpoolRoot();    // system32/spool: the store and its lock
std::string SpoolFolder();  // system32/spool/PRINTERS: the jobs' files
std::string DriverFolder(); // system32/spool/drivers/w32x86

// A job's spool or shadow file: five digits or more, "00012.SPL", "00012.SHD".
std::string JobSpoolFile(DWORD jobId);
std::string JobShadowFile(DWORD jobId);

} // namespace orvella::spool
