// One job on its way into the spool folder: the spool file is created with
// no sharing and locked, so that readers polling for it (its size, an
// exclusive open) wait until the job is complete; the shadow file is there
// from the start. Unfinished jobs leave the queue with their files.
#pragma once

#include "platform/kernel/handles.h"
#include "platform/spooler/store_model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvella::spool {

class SpoolJob {
  public:
    // devMode NULL takes the printer's; another is checked against the
    // printer's driver. nullptr with the last error: ERROR_INVALID_PRINTER_NAME,
    // ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_INVALID_PARAMETER for a device mode
    // that is not one, or the file system's error.
    static std::unique_ptr<SpoolJob> Start(const std::string& printer, const std::string& document,
                                           const std::string& datatype, const BYTE* devMode,
                                           std::size_t devModeSize);
    SpoolJob(const SpoolJob&) = delete;
    SpoolJob& operator=(const SpoolJob&) = delete;
    ~SpoolJob();

    DWORD id() const { return m_job.id; }
    const std::string& port() const { return m_port; }
    const std::vector<BYTE>& devMode() const { return m_job.devMode; }
    std::uint64_t written() const { return m_written; }

    BOOL Write(const void* data, std::size_t size);
    // Records the pages written so far. FALSE with ERROR_PRINT_CANCELLED once
    // the job has been deleted.
    BOOL SetPages(DWORD pages);
    // Closes the spool file, writes the final shadow file (shadow's bytes
    // when given, else the spooler's own), and hands the job to its port's
    // monitor. TRUE once the job is spooled, also when the port fails: the
    // job is then in error and portError (when given) holds the monitor's
    // code. FALSE with ERROR_PRINT_CANCELLED when the job was deleted meanwhile.
    BOOL Finish(DWORD pages, const std::string* shadow, DWORD* portError);

  private:
    SpoolJob() = default;
    void Discard();

    JobRecord m_job;
    std::string m_port;
    UniqueHandle m_file;
    std::uint64_t m_written = 0;
    bool m_done = false;
};

} // namespace orvella::spool
