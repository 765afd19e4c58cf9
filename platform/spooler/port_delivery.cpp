/*
 * Passes a finished job to the monitor of its port and records the outcome in the store.
 * RunMonitor reads the store, goes from port to monitor to module and calls EndDocPort;
 * DeliverToPort then makes a separate change to the store.
 */
#include "platform/spooler/port_delivery.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/monitor_module.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/winspool.h"

namespace orvella::spool {
namespace {

DWORD RunMonitor(const JobRecord& job, const std::string& port) {
    StoreState state;
    if (!ReadStore(state))
        return GetLastError();
    const PortRecord* p = state.FindPort(port);
    const MonitorRecord* monitor = p ? state.FindMonitor(p->monitor) : nullptr;
    if (!monitor)
        return p ? ERROR_UNKNOWN_PRINT_MONITOR : ERROR_UNKNOWN_PORT;
    std::unique_ptr<MonitorModule> module = MonitorModule::Load(monitor->name, monitor->dllName);
    if (!module)
        return GetLastError();
    const std::string spoolFile = JobSpoolFile(job.id);
    const std::string shadowFile = JobShadowFile(job.id);
    // The structure only borrows its strings; job and the two local paths keep them alive until
    // EndDocPort returns.
    OrvellaPortJob portJob{job.id, job.printer.c_str(), job.document.c_str(), spoolFile.c_str(),
                           shadowFile.c_str()};
    return module->EndDocPort(p->name, portJob);
}

} // namespace

DWORD DeliverToPort(const JobRecord& job, const std::string& port) {
    const DWORD rc = RunMonitor(job, port);
    ChangeStore([&](StoreState& state) {
        JobRecord* j = state.FindJob(job.id);
        // The job is looked up again by id, as it may have been deleted while the monitor ran.
        if (!j)
            return FALSE;
        j->status = rc == ERROR_SUCCESS ? JOB_STATUS_PRINTED : JOB_STATUS_ERROR;
        const PrinterRecord* printer = state.FindPrinter(j->printer);
        // This is settled before RemoveJobs changes the state that printer points into. A printer
        // that no longer exists keeps nothing.
        bool keep = printer && (printer->attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
        if (rc == ERROR_SUCCESS && !keep)
            RemoveJobs(state, [&](const JobRecord& r) { return r.id == job.id; });
        return TRUE;
    });
    return rc;
}

} // namespace orvella::spool
