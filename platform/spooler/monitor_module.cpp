/*
 * Loads a port monitor's shared library and forwards port calls to the function table it returns.
 * Load checks the name, the file, the entry point and the table in that order, and hands out a
 * module only when all have passed, so the forwarding methods use m_monitor without a test. Each
 * call passes the module's own host, and the destructor unloads the library.
 */
#include "platform/spooler/monitor_module.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/monitor_host.h"
#include "platform/spooler/spool_paths.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace orvella::spool {

std::string MonitorKeyPath(const std::string& monitorName) {
    return "System\\CurrentControlSet\\control\\Print\\Monitors\\" + monitorName;
}

// m_host keeps a pointer into m_monitorName, so m_monitorName must stay declared before it, and
// the object must not be copied or moved.
MonitorModule::MonitorModule(void* library, std::string monitorName)
    : m_library(library), m_monitorName(std::move(monitorName)),
      m_host(MakeMonitorHost(m_monitorName)) {}

MonitorModule::~MonitorModule() {
    dlclose(m_library);
}

std::unique_ptr<MonitorModule> MonitorModule::Load(const std::string& monitorName,
                                                   const std::string& dllName) {
    // Monitors come from the system folder only, as on Windows.
    if (dllName.empty() || dllName.find('/') != std::string::npos || dllName == "." ||
        dllName == "..") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string path = SystemFolder() + "/" + dllName;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // From here on the object owns the library, so each failure below also closes it. It is on the
    // heap before the entry point runs, so the host address given to the monitor holds for the
    // module's whole life.
    std::unique_ptr<MonitorModule> module(new MonitorModule(library, monitorName));
    auto entry = reinterpret_cast<OrvellaMonitorEntry>(dlsym(library, kOrvellaMonitorEntry));
    if (!entry) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const OrvellaMonitor* monitor = entry(&module->m_host);
    // The size is tested first, because a shorter table may not have the members read after it.
    if (!monitor || monitor->size < sizeof(OrvellaMonitor) ||
        monitor->version != kOrvellaMonitorVersion || !monitor->AddPort || !monitor->DeletePort ||
        !monitor->EndDocPort) {
        SetLastError(ERROR_INVALID_PRINT_MONITOR);
        return nullptr;
    }
    module->m_monitor = monitor;
    return module;
}

DWORD MonitorModule::AddPort(std::string& portName) {
    char name[MAX_PATH] = {};
    DWORD rc = m_monitor->AddPort(&m_host, name, sizeof name);
    // The last byte is forced to zero in case the monitor filled the whole buffer.
    name[sizeof name - 1] = '\0';
    if (rc == ERROR_SUCCESS)
        portName = name;
    return rc;
}

DWORD MonitorModule::DeletePort(const std::string& portName) {
    return m_monitor->DeletePort(&m_host, portName.c_str());
}

DWORD MonitorModule::EndDocPort(const std::string& portName, const OrvellaPortJob& job) {
    return m_monitor->EndDocPort(&m_host, portName.c_str(), &job);
}

} // namespace orvella::spool
