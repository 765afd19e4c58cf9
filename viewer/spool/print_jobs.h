// The virtual printer's jobs in the spooler's queue.
#pragma once

#include "platform/base/wintypes.h"

// Purges the queue of "Orvella" and deletes its jobs; quiet, for the exit.
BOOL DeletePrinterJobs(const char* printerName);
