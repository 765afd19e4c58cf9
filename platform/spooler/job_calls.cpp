// EnumJobs and SetJob.
#include "platform/kernel/last_error.h"
#include "platform/spooler/info_packer.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/system_time.h"
#include "platform/spooler/winspool.h"

using namespace orvella;
using namespace orvella::spool;

namespace {

// Pairs a job with its printer and queue place for the fill function. The pointers lead into a
// StoreState, which has to outlive the view.
struct JobView {
    const JobRecord* job;
    const PrinterRecord* printer;
    DWORD position;
};

// PackInfos runs this once to count and once to write, so both runs have to pack the same strings
// in the same order; otherwise the counted size would not fit what is written.
void FillJobInfo2(JOB_INFO_2A& info, const JobView& view, InfoPacker& packer) {
    const JobRecord& j = *view.job;
    info.JobId = j.id;
    info.pPrinterName = packer.String(view.printer->name);
    info.pMachineName = packer.String(j.machine);
    info.pUserName = packer.String(j.user);
    info.pDocument = packer.String(j.document);
    info.pNotifyName = packer.String(j.user);
    info.pDatatype = packer.String(j.datatype);
    info.pPrintProcessor = packer.String(view.printer->printProcessor);
    info.pParameters = packer.String("");
    info.pDriverName = packer.String(view.printer->driver);
    info.pDevMode = packer.DevMode(j.devMode);
    info.pStatus = nullptr;
    info.pSecurityDescriptor = nullptr;
    info.Status = ReportedJobStatus(j);
    info.Priority = j.priority;
    info.Position = view.position;
    info.TotalPages = j.pages;
    info.Size = j.size;
    info.Submitted = ToSystemTime(j.submittedMs);
    // There is no partial count: the pages are reported as printed all at once, when the status
    // bit is set.
    info.PagesPrinted = (j.status & JOB_STATUS_PRINTED) ? j.pages : 0;
}

} // namespace

BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size,
               LPDWORD needed, LPDWORD returned) {
    StoreState state;
    const PrinterRecord* record = ReadHandlePrinter(printer, level, state);
    if (!record)
        return FALSE;
    // Positions count from 1 in queue order; firstJob counts from 0.
    std::vector<JobView> views;
    DWORD position = 0;
    for (const JobRecord& job : state.jobs) {
        if (!SameName(job.printer, record->name))
            continue;
        // Counted before the range test, so a listed job keeps its true place in the queue even
        // when earlier ones are left out.
        ++position;
        // With firstJob 2 and count 3 this takes positions 3, 4 and 5. Subtracting instead of
        // adding firstJob and count keeps a very large count from overflowing.
        if (position > firstJob && position - 1 - firstJob < count)
            views.push_back({&job, record, position});
    }
    // Pointers are taken only after views is complete, because push_back can move its elements.
    std::vector<const JobView*> listed;
    for (const JobView& v : views)
        listed.push_back(&v);
    return PackInfos<JOB_INFO_2A>(listed, FillJobInfo2, buffer, size, needed, returned);
}

BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE info, DWORD command) {
    PrinterHandle* handle = LookupPrinter(printer);
    if (!handle)
        return FALSE;
    if (level != 0 || info)
        return Fail(level != 0 ? ERROR_INVALID_LEVEL : ERROR_INVALID_PARAMETER);
    // Both commands have the same effect here: the job leaves the queue and its files are deleted.
    if (command != JOB_CONTROL_CANCEL && command != JOB_CONTROL_DELETE)
        return Fail(ERROR_INVALID_PARAMETER);
    // The printer and the job are looked up inside the change, on the same state the removal then
    // works on.
    return ChangeStore([&](StoreState& state) {
        if (!HandlePrinter(state, *handle))
            return FALSE;
        const JobRecord* job = state.FindJob(jobId);
        // A job that belongs to another printer is refused with the same error as an unknown
        // number.
        if (!job || !SameName(job->printer, handle->name()))
            return Fail(ERROR_INVALID_PARAMETER);
        RemoveJobs(state, [&](const JobRecord& j) { return j.id == jobId; });
        return TRUE;
    });
}
