// A job's two files in the spool folder, and taking jobs out of the queue.
#pragma once

#include "platform/spooler/store_model.h"

#include <functional>

namespace orvella::spool {

// Removes every job for which remove holds, deleting its spool and shadow
// files first: a process killed in between leaves a job without files,
// which the next purge clears, and never files of a job no one lists.
void RemoveJobs(StoreState& state, const std::function<bool(const JobRecord&)>& remove);

// Removes every job of the printer with its files.
void RemovePrinterJobs(StoreState& state, const std::string& printer);

// The writer of a job holds a lock on its spool file for as long as it
// writes; a job marked as spooling whose lock is free lost its writer.
bool WriterAlive(DWORD jobId);

// The status to report: a spooling job whose writer is gone is in error.
DWORD ReportedJobStatus(const JobRecord& job);

} // namespace orvella::spool
