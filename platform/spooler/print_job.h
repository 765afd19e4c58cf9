// Printing to a printer of the embedded spooler: a job of EMF pages, or a
// spool file that already exists (for example one copied from a Windows
// machine). The job's spool file is written in the EMF spool format and is
// complete, with its shadow file, before the printer's port takes it.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/devmode.h"

#include <memory>
#include <string>
#include <vector>

namespace orvella {

namespace spool {
class SpoolJob;
}

class EmfPrintJob {
  public:
    // devMode NULL prints with the printer's device mode; another one is
    // taken as far as the printer's driver accepts it (156 bytes and its
    // dmDriverExtra). nullptr with the last error, ERROR_INVALID_PRINTER_NAME
    // for a printer that does not exist.
    static std::unique_ptr<EmfPrintJob> Start(const std::string& printer,
                                              const std::string& document, const DEVMODEA* devMode);
    EmfPrintJob(const EmfPrintJob&) = delete;
    EmfPrintJob& operator=(const EmfPrintJob&) = delete;
    // A job not finished leaves the queue with its files.
    ~EmfPrintJob();

    DWORD id() const;
    // The device mode the job is printed with, with the driver's bytes.
    const std::vector<BYTE>& devMode() const;

    // One page: an enhanced metafile, of which its header's nBytes are taken.
    // ERROR_INVALID_DATA for bytes that are not one; ERROR_PRINT_CANCELLED
    // once the job has been deleted.
    BOOL AddPage(const BYTE* emf, std::size_t size);
    // See SpoolJob::Finish: TRUE once spooled; portError gets the port's result.
    BOOL Finish(DWORD* portError = nullptr);

  private:
    explicit EmfPrintJob(std::unique_ptr<spool::SpoolJob> job);

    std::unique_ptr<spool::SpoolJob> m_job;
    DWORD m_pages = 0;
};

struct SubmittedJob {
    DWORD id = 0;
    DWORD pages = 0;
    DWORD portError = 0;
};

// Submits the bytes of a spool file unchanged as a job. The shadow file,
// when given, is taken as it stands; otherwise the spooler writes its own.
// An EMF spool file gives the job its document name (unless document is
// given), its page count and the device mode of its first EMRI_DEVMODE
// record; anything else is submitted as raw data. FALSE with the last
// error for a printer that does not exist, a file that cannot be read
// or is empty.
BOOL SubmitSpoolFile(const std::string& printer, const std::string& spoolFile,
                     const std::string& shadowFile, const std::string& document,
                     SubmittedJob& submitted);

} // namespace orvella
