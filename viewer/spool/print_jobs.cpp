#include "viewer/spool/print_jobs.h"

// Until the embedded spooler exists there is no queue: the printer counts as
// not installed, for which the clean-up returns FALSE without a message.
BOOL DeletePrinterJobs(const char*) {
    return FALSE;
}
