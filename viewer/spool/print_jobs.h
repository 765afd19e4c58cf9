// The virtual printer's jobs in the spooler's queue.
#pragma once

#include "platform/base/wintypes.h"

#include <vector>

// The ids of the printer "Orvella"'s jobs in queue order, and in *keepFlag
// its attributes masked with PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS. FALSE, after
// a message naming the failed call, when they cannot be listed.
BOOL GetAllPrinterJobs(std::vector<DWORD>& jobIds, int* keepFlag);

// Purges the queue of "Orvella" and deletes its jobs; quiet, for the exit,
// except for a failed purge. printerName is not used to choose the printer.
BOOL DeletePrinterJobs(const char* printerName);
