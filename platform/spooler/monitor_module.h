// A port monitor's module, loaded from the system folder for as long as the
// object lives, with the host side of its interface.
#pragma once

#include "platform/spooler/monitor_interface.h"

#include <memory>
#include <string>

namespace orvella::spool {

// The registry key of a monitor, below HKEY_LOCAL_MACHINE.
std::string MonitorKeyPath(const std::string& monitorName);

class MonitorModule {
  public:
    // nullptr with the last error: ERROR_INVALID_PARAMETER for a name that is
    // not a plain file name, ERROR_MOD_NOT_FOUND for a missing file,
    // ERROR_BAD_EXE_FORMAT for one that cannot be loaded, ERROR_PROC_NOT_FOUND
    // without the entry point, ERROR_INVALID_PRINT_MONITOR when the entry
    // gives no monitor of this version.
    static std::unique_ptr<MonitorModule> Load(const std::string& monitorName,
                                               const std::string& dllName);
    MonitorModule(const MonitorModule&) = delete;
    MonitorModule& operator=(const MonitorModule&) = delete;
    ~MonitorModule();

    // Each returns the monitor's error code.
    DWORD AddPort(std::string& portName);
    DWORD DeletePort(const std::string& portName);
    DWORD EndDocPort(const std::string& portName, const OrvellaPortJob& job);

  private:
    MonitorModule(void* library, std::string monitorName);

    void* m_library;
    std::string m_monitorName;
    OrvellaMonitorHost m_host;
    const OrvellaMonitor* m_monitor = nullptr;
};

} // namespace orvella::spool
