/*
 * Lists or clears the queue of one fixed printer through the spooler. Both public functions open
 * the printer and hand it to ReadQueue, which asks for each size, allocates that much and then
 * reads. A callback decides what a failed step does: listing shows a message for it, deleting
 * stays quiet. The job records are used straight from the buffers, so QueueRead has to outlive the
 * loops over them.
 */
#include "viewer/spool/print_jobs.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/winspool.h"
#include "platform/user/message_box.h"
#include "viewer/spool/spool_message.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char kPrinter[] = "Orvella";

struct Freer {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<BYTE, Freer>;

// Closes the printer on every way out.
struct Printer {
    HANDLE handle = nullptr;
    ~Printer() {
        if (handle)
            ClosePrinter(handle);
    }
};

// A zero-filled buffer; one byte at least, so a size of 0 is no failure.
Buffer Allocate(DWORD size) {
    return Buffer(static_cast<BYTE*>(std::calloc(size ? size : 1, 1)));
}

// A size query passes no buffer, so failing with ERROR_INSUFFICIENT_BUFFER is its normal outcome.
// Success counts as well: an empty queue needs 0 bytes.
bool SizeQueryFailed(BOOL ok) {
    return !ok && GetLastError() != ERROR_INSUFFICIENT_BUFFER;
}

// What both operations read: the printer's level-2 information and its
// jobs 0 to cJobs - 1 at level 2. Each step's failure is told to report,
// which returns FALSE to stop.
struct QueueRead {
    // The structure stands at the front and its strings point into the same buffer, so they last
    // just as long as it does.
    Buffer printerInfo;
    Buffer jobs;
    DWORD jobCount = 0;
};

enum class Step { PrinterSize, PrinterAlloc, Printer, JobsSize, JobsAlloc, Jobs };

template <class Report> BOOL ReadQueue(HANDLE printer, QueueRead& q, Report report) {
    DWORD needed = 0;
    if (SizeQueryFailed(GetPrinter(printer, 2, nullptr, 0, &needed)))
        return report(Step::PrinterSize);
    q.printerInfo = Allocate(needed);
    if (!q.printerInfo)
        return report(Step::PrinterAlloc);
    // If the information has outgrown the buffer since its size was asked, this call fails and the
    // step is reported.
    if (!GetPrinter(printer, 2, q.printerInfo.get(), needed, &needed))
        return report(Step::Printer);
    const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(q.printerInfo.get());
    DWORD jobsNeeded = 0, returned = 0;
    // The printer's own job count bounds the range: with cJobs 3, jobs 0 to 2 are asked for.
    if (SizeQueryFailed(EnumJobs(printer, 0, info->cJobs, 2, nullptr, 0, &jobsNeeded, &returned)))
        return report(Step::JobsSize);
    q.jobs = Allocate(jobsNeeded);
    if (!q.jobs)
        return report(Step::JobsAlloc);
    if (!EnumJobs(printer, 0, info->cJobs, 2, q.jobs.get(), jobsNeeded, &jobsNeeded, &returned))
        return report(Step::Jobs);
    // Jobs may have left the queue since cJobs was read, so the loops go by the number really
    // returned.
    q.jobCount = returned;
    return TRUE;
}

const JOB_INFO_2* Jobs(const QueueRead& q) {
    return reinterpret_cast<const JOB_INFO_2*>(q.jobs.get());
}

} // namespace

BOOL GetAllPrinterJobs(std::vector<DWORD>& jobIds, int* keepFlag) {
    // Emptied first, so a failure leaves no ids of an earlier call behind; *keepFlag is written
    // only on success.
    jobIds.clear();
    PRINTER_DEFAULTS defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    Printer printer;
    if (!OpenPrinter(kPrinter, &printer.handle, &defaults)) {
        ShowSpoolMessage("GetAllPrinterJobs:OpenPrinter(\"Orvella\") failed, GetLastError() = %d",
                         static_cast<int>(GetLastError()));
        return FALSE;
    }
    QueueRead q;
    auto report = [](Step step) {
        // Taken before a message is shown, since showing one may change the last error.
        const int error = static_cast<int>(GetLastError());
        switch (step) {
        case Step::PrinterSize:
            ShowSpoolMessage("GetAllPrinterJobs:GetPrinter 001 failed, GetLastError() = %d", error);
            break;
        case Step::PrinterAlloc:
            ShowSpoolMessage("GetAllPrinterJobs: pPrinterInfo is NULL, malloc return an error.");
            break;
        case Step::Printer:
            ShowSpoolMessage("GetAllPrinterJobs:GetPrinter 002 failed");
            break;
        case Step::JobsSize:
            ShowSpoolMessage("GetAllPrinterJobs:EnumJobs 001 failed, GetLastError() = %d", error);
            break;
        case Step::JobsAlloc:
            ShowSpoolMessage("GetAllPrinterJobs: pJobStorage is NULL, malloc return an error.");
            break;
        case Step::Jobs:
            ShowSpoolMessage("GetAllPrinterJobs:EnumJobs 002 failed");
            break;
        }
        return FALSE;
    };
    if (!ReadQueue(printer.handle, q, report))
        return FALSE;
    // The buffer is filled once ReadQueue has returned TRUE. The flag keeps the masked bit itself,
    // so test it for nonzero, not for 1.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(q.printerInfo.get());
    *keepFlag = static_cast<int>(info->Attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
    for (DWORD i = 0; i < q.jobCount; ++i)
        jobIds.push_back(Jobs(q)[i].JobId);
    return TRUE;
}

BOOL DeletePrinterJobs(const char*) {
    // Purging the queue needs more than the use access that is enough for listing.
    PRINTER_DEFAULTS defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    Printer printer;
    if (!OpenPrinter(kPrinter, &printer.handle, &defaults))
        return FALSE;
    // A failed purge is told but does not end the work: the jobs are still cancelled and deleted
    // one by one below.
    if (!SetPrinter(printer.handle, 0, nullptr, PRINTER_CONTROL_PURGE)) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "DeletePrinterJobs:SetPrinter(hPrinter, 0, NULL, PRINTER_CONTROL_PURGE), "
                      "GetLastError() = %d",
                      static_cast<int>(GetLastError()));
        SpoolMessageBox(text, nullptr, MB_OK);
    }
    QueueRead q;
    if (!ReadQueue(printer.handle, q, [](Step) { return FALSE; }))
        return FALSE;
    // Results are not checked, so a job that has meanwhile gone does not hold up the others. TRUE
    // means that the queue was read, not that each job was deleted.
    for (DWORD i = 0; i < q.jobCount; ++i) {
        SetJob(printer.handle, Jobs(q)[i].JobId, 0, nullptr, JOB_CONTROL_CANCEL);
        SetJob(printer.handle, Jobs(q)[i].JobId, 0, nullptr, JOB_CONTROL_DELETE);
    }
    return TRUE;
}
