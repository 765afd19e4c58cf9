/*
 * Writes EMF pages into a spool job record by record. Start writes the file header before an
 * object exists, AddPage appends the records of one page, and Finish hands over the page count.
 */
#include "platform/spooler/print_job.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/spool_job.h"

namespace orvella {

using spool::SpoolJob;

EmfPrintJob::EmfPrintJob(std::unique_ptr<SpoolJob> job) : m_job(std::move(job)) {}
// Defined here because the header only declares SpoolJob, and unique_ptr needs the full type to
// delete it.
EmfPrintJob::~EmfPrintJob() = default;

std::unique_ptr<EmfPrintJob> EmfPrintJob::Start(const std::string& printer,
                                                const std::string& document,
                                                const DEVMODEA* devMode) {
    // The driver's private bytes follow the structure directly: 156 bytes with a dmDriverExtra of
    // 44 make 200.
    std::size_t devModeSize = devMode ? sizeof(DEVMODEA) + devMode->dmDriverExtra : 0;
    std::unique_ptr<SpoolJob> job = SpoolJob::Start(
        printer, document, "NT EMF 1.008", reinterpret_cast<const BYTE*>(devMode), devModeSize);
    if (!job)
        return nullptr;
    std::string header = spool::SpoolFileHeader(document, job->port());
    if (!job->Write(header.data(), header.size()))
        return nullptr;
    return std::unique_ptr<EmfPrintJob>(new EmfPrintJob(std::move(job)));
}

DWORD EmfPrintJob::id() const {
    return m_job->id();
}
const std::vector<BYTE>& EmfPrintJob::devMode() const {
    return m_job->devMode();
}

BOOL EmfPrintJob::AddPage(const BYTE* emf, std::size_t size) {
    std::size_t bytes = emf ? spool::EmfSize(emf, size) : 0;
    if (bytes == 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    const std::uint64_t dataAt = m_job->written();
    std::string head = spool::SpoolRecordHead(EMRI_METAFILE_DATA, bytes);
    if (!m_job->Write(head.data(), head.size()) || !m_job->Write(emf, bytes))
        return FALSE;
    // The device mode follows the first page, as Windows places it.
    if (m_pages == 0) {
        std::string record = spool::DevModeRecord(m_job->devMode());
        if (!m_job->Write(record.data(), record.size()))
            return FALSE;
    }
    // The distance runs back to the start of this page's data record. On the first page it
    // includes the device mode record: a head of 8, a metafile of 1000 and a record of 200 bytes
    // would give 1208.
    std::string ext = spool::MetafileExtRecord(m_job->written() - dataAt);
    if (!m_job->Write(ext.data(), ext.size()))
        return FALSE;
    return m_job->SetPages(++m_pages);
}

BOOL EmfPrintJob::Finish(DWORD* portError) {
    return m_job->Finish(m_pages, nullptr, portError);
}

} // namespace orvella
