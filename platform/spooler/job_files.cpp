/*
 * Keeps the queue and the spool folder in step, and tells by a file lock whether a job's writer is
 * still running.
 */
#include "platform/spooler/job_files.h"

#include "platform/kernel/unique_fd.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/winspool.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvella::spool {

void RemoveJobs(StoreState& state, const std::function<bool(const JobRecord&)>& remove) {
    // The unlink results are ignored, so a job whose files are already gone is still removed.
    auto gone = std::remove_if(state.jobs.begin(), state.jobs.end(), [&](const JobRecord& job) {
        if (!remove(job))
            return false;
        ::unlink(JobSpoolFile(job.id).c_str());
        ::unlink(JobShadowFile(job.id).c_str());
        return true;
    });
    state.jobs.erase(gone, state.jobs.end());
}

void RemovePrinterJobs(StoreState& state, const std::string& printer) {
    RemoveJobs(state, [&](const JobRecord& job) { return SameName(job.printer, printer); });
}

bool WriterAlive(DWORD jobId) {
    UniqueFd fd(::open(JobSpoolFile(jobId).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return false;
    // The shared lock is refused only while another holder has an exclusive one, so getting it
    // means no writer is left. LOCK_NB keeps the call from waiting for the writer.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0)
        return false;
    // Other lock errors do not count as a live writer.
    return errno == EWOULDBLOCK;
}

DWORD ReportedJobStatus(const JobRecord& job) {
    // Only the reported value changes; the record keeps its spooling bit.
    if ((job.status & JOB_STATUS_SPOOLING) && !WriterAlive(job.id))
        return (job.status & ~JOB_STATUS_SPOOLING) | JOB_STATUS_ERROR;
    return job.status;
}

} // namespace orvella::spool
