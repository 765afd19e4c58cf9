// Handing a complete job to its port: the port's monitor is loaded and
// told that the job has ended; the job is then printed, or in error when
// the monitor fails. A printer that does not keep printed jobs loses the job
// and its files once the monitor has taken it.
#pragma once

#include "platform/spooler/store_model.h"

namespace orvella::spool {

// The monitor's code, or the error of finding or loading it.
DWORD DeliverToPort(const JobRecord& job, const std::string& port);

} // namespace orvella::spool
