// Monitors and their ports: EnumMonitors, AddMonitor, DeleteMonitor,
// AddPort, DeletePort, EnumPorts.
#include "platform/kernel/last_error.h"
#include "platform/registry/registry.h"
#include "platform/spooler/environment.h"
#include "platform/spooler/info_packer.h"
#include "platform/spooler/monitor_host.h"
#include "platform/spooler/monitor_module.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/winspool.h"

#include <algorithm>
#include <cstring>

using namespace orvella;
using namespace orvella::spool;

namespace {

constexpr DWORD PORT_TYPE_WRITE = 0x0001;

// The monitor's key, with the name of its module as Windows records it.
DWORD RegisterMonitorKey(const MonitorRecord& monitor) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyA(HKEY_LOCAL_MACHINE, MonitorKeyPath(monitor.name).c_str(), &key);
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    // REG_SZ data is stored with its terminating zero, so the size is one more than the length: a
    // six-character "lpr.so" is written as 7 bytes.
    rc = RegSetValueExA(key, "Driver", 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(monitor.dllName.c_str()),
                        static_cast<DWORD>(monitor.dllName.size() + 1));
    RegCloseKey(key);
    return static_cast<DWORD>(rc);
}

void FillMonitor1(MONITOR_INFO_1A& info, const MonitorRecord& m, InfoPacker& packer) {
    info.pName = packer.String(m.name);
}

void FillMonitor2(MONITOR_INFO_2A& info, const MonitorRecord& m, InfoPacker& packer) {
    info.pName = packer.String(m.name);
    info.pEnvironment = packer.String(m.environment);
    info.pDLLName = packer.String(m.dllName);
}

void FillPort2(PORT_INFO_2A& info, const PortRecord& p, InfoPacker& packer) {
    info.pPortName = packer.String(p.name);
    info.pMonitorName = packer.String(p.monitor);
    info.pDescription = packer.String("");
    // Each port is reported as a write port, whichever monitor it belongs to.
    info.fPortType = PORT_TYPE_WRITE;
}

// The list points into the given vector, so that vector must neither change nor go away before
// PackInfos has returned. The callers keep their StoreState on the stack for that long.
template <class R> std::vector<const R*> Pointers(const std::vector<R>& records) {
    std::vector<const R*> list;
    for (const R& r : records)
        list.push_back(&r);
    return list;
}

// The module of a port's monitor, or nullptr with the last error.
std::unique_ptr<MonitorModule> LoadMonitorOf(StoreState& state, const std::string& monitorName) {
    const MonitorRecord* monitor = state.FindMonitor(monitorName);
    if (!monitor) {
        // The error is set here only for a name the store does not hold; when the record exists
        // but its library fails, Load has set the reason itself.
        SetLastError(ERROR_UNKNOWN_PRINT_MONITOR);
        return nullptr;
    }
    return MonitorModule::Load(monitor->name, monitor->dllName);
}

} // namespace

BOOL EnumMonitorsA(LPCSTR serverName, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    StoreState state;
    if (!ReadStore(state))
        return FALSE;
    // The level picks structure and filler together, since the filler writes just the members its
    // structure has.
    auto list = Pointers(state.monitors);
    if (level == 1)
        return PackInfos<MONITOR_INFO_1A>(list, FillMonitor1, buffer, size, needed, returned);
    return PackInfos<MONITOR_INFO_2A>(list, FillMonitor2, buffer, size, needed, returned);
}

BOOL AddMonitorA(LPCSTR serverName, DWORD level, LPBYTE info) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* m = reinterpret_cast<const MONITOR_INFO_2A*>(info);
    // An empty pDLLName passes this test but is refused by MonitorModule::Load, with the same
    // ERROR_INVALID_PARAMETER.
    if (!m || !m->pName || !*m->pName || !m->pDLLName)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!CheckEnvironment(m->pEnvironment))
        return FALSE;
    return ChangeStore([&](StoreState& state) {
        if (state.FindMonitor(m->pName))
            return Fail(ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
        // The record takes kEnvironment rather than the caller's text, which has only been
        // checked.
        MonitorRecord record{m->pName, kEnvironment, m->pDLLName};
        // This is a trial load: the returned module is a temporary and is unloaded at the end of
        // the condition. It proves that the library exports the entry point and gives a usable
        // monitor before anything is registered. The module's entry point therefore runs here
        // before this call has created the monitor's key.
        if (!MonitorModule::Load(record.name, record.dllName))
            return FALSE;
        // The key is written before the record is added, so a registry failure returns with the
        // monitor list unchanged.
        if (DWORD rc = RegisterMonitorKey(record))
            return Fail(rc);
        state.monitors.push_back(std::move(record));
        return TRUE;
    });
}

// Checks run from harmless to lasting: the monitor must exist and have no ports before its key is
// deleted, and the record goes last.
BOOL DeleteMonitorA(LPCSTR serverName, LPCSTR environment, LPCSTR monitorName) {
    if (!CheckLocalServer(serverName) || !CheckEnvironment(environment))
        return FALSE;
    if (!monitorName)
        return Fail(ERROR_INVALID_PARAMETER);
    return ChangeStore([&](StoreState& state) {
        const MonitorRecord* monitor = state.FindMonitor(monitorName);
        if (!monitor)
            return Fail(ERROR_UNKNOWN_PRINT_MONITOR);
        // Ports refer to their monitor by name. Without this test a remaining port could be
        // neither printed to nor deleted, because both look its monitor up first.
        if (std::any_of(state.ports.begin(), state.ports.end(),
                        [&](const PortRecord& p) { return SameName(p.monitor, monitor->name); }))
            return Fail(ERROR_PRINT_MONITOR_IN_USE);
        // This removes whatever the monitor has stored below its key too. A key that is already
        // gone counts as success, so the record can still be removed.
        if (DWORD rc = DeleteMachineKeyTree(MonitorKeyPath(monitor->name)))
            return Fail(rc);
        // The comparison uses the caller's monitorName, not monitor->name: monitor points into the
        // vector being erased, whose elements move during the call.
        std::erase_if(state.monitors,
                      [&](const MonitorRecord& r) { return SameName(r.name, monitorName); });
        return TRUE;
    });
}

// The caller chooses only the monitor; the port's name comes back from the module. The window
// handle is not used.
BOOL AddPortA(LPCSTR serverName, HWND, LPCSTR monitorName) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (!monitorName)
        return Fail(ERROR_INVALID_PARAMETER);
    return ChangeStore([&](StoreState& state) {
        std::unique_ptr<MonitorModule> module = LoadMonitorOf(state, monitorName);
        if (!module)
            return FALSE;
        std::string port;
        if (DWORD rc = module->AddPort(port))
            return Fail(rc);
        if (port.empty() || state.FindPort(port)) {
            module->DeletePort(port);
            return Fail(ERROR_ALREADY_EXISTS);
        }
        // The second lookup cannot fail, as LoadMonitorOf found the same name in the same state.
        // It gives the port the monitor's name as the record spells it, not as the caller did.
        state.ports.push_back({port, state.FindMonitor(monitorName)->name});
        return TRUE;
    });
}

BOOL DeletePortA(LPCSTR serverName, HWND, LPCSTR portName) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (!portName)
        return Fail(ERROR_INVALID_PARAMETER);
    return ChangeStore([&](StoreState& state) {
        const PortRecord* port = state.FindPort(portName);
        if (!port)
            return Fail(ERROR_UNKNOWN_PORT);
        // Printers hold their port by name, so a port stays as long as one printer names it.
        if (std::any_of(state.printers.begin(), state.printers.end(),
                        [&](const PrinterRecord& p) { return SameName(p.port, port->name); }))
            return Fail(ERROR_BUSY);
        std::unique_ptr<MonitorModule> module = LoadMonitorOf(state, port->monitor);
        if (!module)
            return FALSE;
        // The monitor drops the port first. If it reports an error, or could not be loaded above,
        // the record stays and the port is still listed.
        if (DWORD rc = module->DeletePort(port->name))
            return Fail(rc);
        // As port points into this vector, the caller's portName is compared instead.
        std::erase_if(state.ports, [&](const PortRecord& p) { return SameName(p.name, portName); });
        return TRUE;
    });
}

BOOL EnumPortsA(LPCSTR serverName, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                LPDWORD returned) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    StoreState state;
    if (!ReadStore(state))
        return FALSE;
    // The temporary list from Pointers lives until the end of this full expression, so it outlasts
    // the packing.
    return PackInfos<PORT_INFO_2A>(Pointers(state.ports), FillPort2, buffer, size, needed,
                                   returned);
}
