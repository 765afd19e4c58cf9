#include "platform/spooler/spool_job.h"

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/port_delivery.h"
#include "platform/spooler/printer_settings.h"
#include "platform/spooler/shadow_file.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/system_time.h"
#include "platform/spooler/winspool.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella::spool {
namespace {

std::string UserName() {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return std::to_string(getuid());
}

std::string MachineName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string("\\\\") + host;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The spool file, held with no sharing and locked for as long as it is written.
HANDLE CreateSpoolFile(DWORD id) {
    HANDLE h =
        CreateFileA(JobSpoolFile(id).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    FdObject* file = LookupHandle<FdObject>(h);
    if (!file || ::flock(file->fd(), LOCK_EX) != 0) {
        SetLastErrorFromErrno();
        CloseHandle(h);
        ::unlink(JobSpoolFile(id).c_str());
        return nullptr;
    }
    return h;
}

} // namespace

std::unique_ptr<SpoolJob> SpoolJob::Start(const std::string& printer, const std::string& document,
                                          const std::string& datatype, const BYTE* devMode,
                                          std::size_t devModeSize) {
    if (!MakeDirectories(SpoolFolder())) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    std::unique_ptr<SpoolJob> job(new SpoolJob());
    BOOL started = ChangeStore([&](StoreState& state) {
        PrinterRecord* p = state.FindPrinter(printer);
        if (!p)
            return Fail(ERROR_INVALID_PRINTER_NAME);
        DriverModel model;
        if (!LoadPrinterDriver(state, p->driver, model))
            return FALSE;
        JobRecord& j = job->m_job;
        j.devMode = p->devMode;
        if (devMode && !MergeDevMode(model, p->devMode, devMode, devModeSize, j.devMode))
            return Fail(ERROR_INVALID_PARAMETER);
        // Files left from an earlier store keep their numbers too.
        DWORD id = state.nextJobId;
        while (Exists(JobSpoolFile(id)) || Exists(JobShadowFile(id)))
            ++id;
        j.id = id;
        state.nextJobId = id + 1;
        j.printer = p->name;
        j.document = document;
        j.user = UserName();
        j.machine = MachineName();
        j.datatype = datatype;
        j.status = JOB_STATUS_SPOOLING;
        j.submittedMs = NowMs();
        job->m_port = p->port;
        job->m_file.reset(CreateSpoolFile(id));
        if (!job->m_file)
            return FALSE;
        if (!ReplaceFileAtomically(JobShadowFile(id), ShadowFileBytes(j))) {
            job->m_file.reset();
            ::unlink(JobSpoolFile(id).c_str());
            return FALSE;
        }
        state.jobs.push_back(j);
        return TRUE;
    });
    if (!started) {
        if (job->m_file) { // the store could not be saved
            DWORD error = GetLastError();
            job->m_file.reset();
            ::unlink(JobSpoolFile(job->id()).c_str());
            ::unlink(JobShadowFile(job->id()).c_str());
            SetLastError(error);
        }
        job->m_done = true;
        return nullptr;
    }
    return job;
}

SpoolJob::~SpoolJob() {
    if (!m_done)
        Discard();
}

void SpoolJob::Discard() {
    m_done = true;
    m_file.reset();
    const DWORD id = m_job.id;
    ChangeStore([&](StoreState& state) {
        RemoveJobs(state, [&](const JobRecord& j) { return j.id == id; });
        return TRUE;
    });
    // Files of a job already taken from the queue are ours to remove.
    ::unlink(JobSpoolFile(id).c_str());
    ::unlink(JobShadowFile(id).c_str());
}

BOOL SpoolJob::Write(const void* data, std::size_t size) {
    if (m_done || !m_file)
        return Fail(ERROR_INVALID_HANDLE);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(m_file.get(), bytes, chunk, &done, nullptr))
            return FALSE;
        if (done == 0)
            return Fail(ERROR_DISK_FULL);
        bytes += done;
        size -= done;
        m_written += done;
    }
    return TRUE;
}

BOOL SpoolJob::SetPages(DWORD pages) {
    const DWORD id = m_job.id;
    return ChangeStore([&](StoreState& state) {
        JobRecord* j = state.FindJob(id);
        if (!j)
            return Fail(ERROR_PRINT_CANCELLED);
        j->pages = pages;
        j->size = static_cast<DWORD>(std::min<std::uint64_t>(m_written, 0xFFFFFFFF));
        return TRUE;
    });
}

BOOL SpoolJob::Finish(DWORD pages, const std::string* shadow, DWORD* portError) {
    if (m_done || !m_file)
        return Fail(ERROR_INVALID_HANDLE);
    if (portError)
        *portError = ERROR_SUCCESS;
    BOOL flushed = FlushFileBuffers(m_file.get());
    DWORD flushError = GetLastError();
    m_file.reset(); // readers may take the file from here on
    if (!flushed) {
        Discard();
        return Fail(flushError);
    }
    const DWORD id = m_job.id;
    BOOL spooled = ChangeStore([&](StoreState& state) {
        JobRecord* j = state.FindJob(id);
        if (!j)
            return Fail(ERROR_PRINT_CANCELLED);
        j->pages = pages;
        j->size = static_cast<DWORD>(std::min<std::uint64_t>(m_written, 0xFFFFFFFF));
        j->status = JOB_STATUS_PRINTING;
        m_job = *j;
        return ReplaceFileAtomically(JobShadowFile(id), shadow ? *shadow : ShadowFileBytes(*j));
    });
    if (!spooled) {
        DWORD error = GetLastError();
        Discard();
        return Fail(error);
    }
    m_done = true;
    DWORD rc = DeliverToPort(m_job, m_port);
    if (portError)
        *portError = rc;
    return TRUE;
}

} // namespace orvella::spool
