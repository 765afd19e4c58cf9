/*
 * Submits an already written spool file, with an optional shadow file, as a new print job. The
 * spool file is mapped and its records are scanned for the page count, a device mode and a name,
 * then its bytes are written to a SpoolJob unchanged. Both inputs are opened and checked before
 * the job starts, so a bad path leaves no job behind.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/unique_fd.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_job.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>

namespace orvella {
namespace {

// 16 << 20 is 16,777,216 bytes; a shadow file of exactly that size still passes.
constexpr std::size_t kMaxShadowBytes = 16 << 20;

// A whole file mapped read-only for as long as the object lives.
class MappedFile {
  public:
    // A constructor cannot return failure, so each early return sets the last error and leaves
    // m_data null for the caller to test.
    explicit MappedFile(const std::string& path) {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0) {
            SetLastErrorFromErrno();
            return;
        }
        // An empty file is turned away here because mmap refuses a length of zero. It gives
        // ERROR_INVALID_DATA, while a folder or device gives ERROR_ACCESS_DENIED.
        if (!S_ISREG(st.st_mode) || st.st_size == 0) {
            SetLastError(S_ISREG(st.st_mode) ? ERROR_INVALID_DATA : ERROR_ACCESS_DENIED);
            return;
        }
        // The mapping stays valid after fd closes at the end of the constructor.
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE,
                         fd.get(), 0);
        if (p == MAP_FAILED) {
            SetLastErrorFromErrno();
            return;
        }
        m_data = static_cast<const BYTE*>(p);
        m_size = static_cast<std::size_t>(st.st_size);
    }
    ~MappedFile() {
        if (m_data)
            ::munmap(const_cast<BYTE*>(m_data), m_size);
    }
    // A copy would unmap the same range a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const BYTE* data() const { return m_data; }
    std::size_t size() const { return m_size; }

  private:
    const BYTE* m_data = nullptr;
    std::size_t m_size = 0;
};

BOOL ReadShadow(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    if (!in.good() && !in.eof()) {
        SetLastError(ERROR_CANTREAD);
        return FALSE;
    }
    if (bytes.size() > kMaxShadowBytes) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    return TRUE;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

BOOL SubmitSpoolFile(const std::string& printer, const std::string& spoolFile,
                     const std::string& shadowFile, const std::string& document,
                     SubmittedJob& submitted) {
    MappedFile spl(spoolFile);
    if (!spl.data())
        return FALSE;
    std::string shadow;
    if (!shadowFile.empty() && !ReadShadow(shadowFile, shadow))
        return FALSE;

    std::vector<spool::SpoolRecordView> records;
    const bool emf = spool::ReadSpoolRecords(spl.data(), spl.size(), records);
    std::vector<BYTE> devMode;
    DWORD pages = 0;
    for (const spool::SpoolRecordView& r : records) {
        // The comparison adds 1 or 0, so only metafile data records count as pages: two of them
        // among five records give 2.
        pages += r.type == EMRI_METAFILE_DATA;
        // The first record that yields a device mode decides it for the whole job; later ones are
        // not looked at.
        if (devMode.empty())
            devMode = spool::DevModeFromRecord(r);
    }
    // The caller's document name comes first, then the one inside an EMF file, then the spool
    // file's base name: "/tmp/a.spl" becomes "a.spl".
    std::string name = document;
    if (name.empty())
        name = emf ? spool::SpoolDocumentName(spl.data(), spl.size()) : std::string();
    if (name.empty())
        name = BaseName(spoolFile);

    std::unique_ptr<spool::SpoolJob> job =
        spool::SpoolJob::Start(printer, name, emf ? "NT EMF 1.008" : "RAW",
                               devMode.empty() ? nullptr : devMode.data(), devMode.size());
    if (!job || !job->Write(spl.data(), spl.size()))
        return FALSE;
    // Filled in before Finish, so the caller has the id and page count even when finishing fails.
    submitted.id = job->id();
    submitted.pages = pages;
    // A null pointer means no shadow file was given; an empty shadow file is still passed on, as
    // an empty string.
    return job->Finish(pages, shadowFile.empty() ? nullptr : &shadow, &submitted.portError);
}

} // namespace orvella
