/*
 * Takes an installation apart in order of dependence: printers, then the ports they print to, then
 * the monitor, then its files. RemoveMonitorInstallation lists the monitor's ports first, because
 * that list is what leads PrintersOn to the printers. A failed step is reported through Complain
 * and makes the result false, but the later steps still run. A file or monitor that is already
 * gone counts as removed.
 */
#include "components/cobbet/uninstall.h"

#include "platform/kernel/file_ops.h"
#include "platform/kernel/last_error.h"
#include "platform/registry/registry.h"
#include "platform/spooler/system_folders.h"
#include "platform/spooler/winspool.h"

#include <cstdio>
#include <strings.h>
#include <vector>

namespace orvella::cobbet {
namespace {

constexpr char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kPendingRenames[] = "PendingFileRenameOperations";

// The result is false in every case, so a caller can report and fail in one expression. The last
// error is read here, so call it before anything else can change that value.
bool Complain(const char* what, const std::string& name) {
    std::fprintf(stderr, "Cobbet: cannot remove %s \"%s\" (error %u)\n", what, name.c_str(),
                 GetLastError());
    return false;
}

// Two-call enumeration into a buffer; empty when it fails.
template <class Enumerate> std::vector<BYTE> Listed(Enumerate enumerate, DWORD& count) {
    DWORD needed = 0;
    count = 0;
    // This call passes no buffer and only asks for the size, so its result is ignored. With
    // nothing to list, needed stays 0.
    enumerate(nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!enumerate(buffer.data(), needed, &needed, &count))
        count = 0;
    return buffer;
}

std::vector<std::string> MonitorPorts() {
    DWORD count = 0;
    std::vector<BYTE> buffer = Listed(
        [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD c) { return EnumPortsA(nullptr, 2, b, s, n, c); },
        count);
    std::vector<std::string> ports;
    // The buffer holds the records first and then the strings they point to, so count ends the
    // loop, not the buffer's size. Names are copied out before the buffer goes.
    auto* info = reinterpret_cast<PORT_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (info[i].pMonitorName && strcasecmp(info[i].pMonitorName, kMonitorName) == 0)
            ports.push_back(info[i].pPortName);
    return ports;
}

// With no ports the inner loop compares nothing, so no printer is picked.
std::vector<std::string> PrintersOn(const std::vector<std::string>& ports) {
    DWORD count = 0;
    std::vector<BYTE> buffer =
        Listed([](LPBYTE b, DWORD s, LPDWORD n,
                  LPDWORD c) { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, b, s, n, c); },
               count);
    std::vector<std::string> printers;
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        for (const std::string& port : ports)
            if (strcasecmp(info[i].pPortName, port.c_str()) == 0)
                printers.push_back(info[i].pPrinterName);
    return printers;
}

bool RemovePrinter(const std::string& name) {
    // Deleting needs more than the default access, which is only enough for printing.
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (!OpenPrinterA(name.c_str(), &h, &defaults))
        return Complain("the printer", name);
    // Complain runs before ClosePrinter, which could change the last error; the handle is closed
    // either way.
    bool ok = DeletePrinter(h) || Complain("the printer", name);
    ClosePrinter(h);
    return ok;
}

// A running program cannot remove itself; it is deleted at the next start
// of the system instead, by a rename to nothing.
bool ScheduleDeletion(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_ALL_ACCESS, &key) != 0 &&
        RegCreateKeyA(HKEY_LOCAL_MACHINE, kSessionManager, &key) != 0)
        return Complain("at restart", path);
    // The list is kept whole, however long: other programs' entries stay.
    DWORD size = 0, type = REG_MULTI_SZ;
    // A missing value means nothing is pending yet, and the list starts empty. On another error,
    // or a value of another type, the function gives up without writing, since a rewrite would
    // lose what is there.
    LONG rc = RegQueryValueExA(key, kPendingRenames, nullptr, &type, nullptr, &size);
    std::vector<BYTE> list(size);
    if (rc == 0)
        rc = RegQueryValueExA(key, kPendingRenames, nullptr, &type, list.data(), &size);
    if ((rc != 0 && rc != ERROR_FILE_NOT_FOUND) || (rc == 0 && type != REG_MULTI_SZ)) {
        RegCloseKey(key);
        return Complain("at restart", path);
    }
    list.resize(rc == 0 ? size : 0);
    // Entries are pairs of source and target. A stored "a",0,0,0 becomes "a",0,0 here, and adding
    // "b" gives "a",0,0,"b",0,0,0. With the old closing zero left in, an empty string would stand
    // before "b" and break the pairs.
    if (!list.empty() && list.back() == 0)
        list.pop_back(); // the list's closing empty string
    list.insert(list.end(), path.begin(), path.end());
    list.insert(list.end(), {0, 0, 0}); // the path's end, an empty target, the list's end
    rc = RegSetValueExA(key, kPendingRenames, 0, REG_MULTI_SZ, list.data(),
                        static_cast<DWORD>(list.size()));
    RegCloseKey(key);
    return rc == 0 || Complain("at restart", path);
}

bool RemoveFiles(const std::string& runningProgram) {
    char folder[4096];
    UINT n = GetSystemDirectoryA(folder, sizeof folder);
    // A length of the buffer's size or more means that the path did not fit.
    if (n == 0 || n >= sizeof folder)
        return Complain("files from", "the system folder");
    const std::string system = std::string(folder, n) + "/";
    bool ok = true;
    for (const char* file : kMonitorFiles)
        if (!DeleteFileA((system + file).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            ok = Complain("the file", system + file);
    const std::string uninstaller = system + kUninstaller;
    // Scheduling stands left of ok, so it happens even when a monitor file could not be deleted.
    // An empty runningProgram never matches, and the file is then deleted directly.
    if (uninstaller == runningProgram)
        return ScheduleDeletion(uninstaller) && ok;
    if (!DeleteFileA(uninstaller.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        ok = Complain("the file", uninstaller);
    return ok;
}

} // namespace

bool RemoveMonitorInstallation(const std::string& runningProgram) {
    bool ok = true;
    const std::vector<std::string> ports = MonitorPorts();
    // RemovePrinter stands left of ok for the same reason: one failure must not skip the remaining
    // printers.
    for (const std::string& printer : PrintersOn(ports))
        ok = RemovePrinter(printer) && ok;
    for (const std::string& port : ports)
        if (!DeletePortA(nullptr, nullptr, port.c_str()))
            ok = Complain("the port", port);
    if (!DeleteMonitorA(nullptr, nullptr, kMonitorName) &&
        GetLastError() != ERROR_UNKNOWN_PRINT_MONITOR)
        ok = Complain("the monitor", kMonitorName);
    return RemoveFiles(runningProgram) && ok;
}

} // namespace orvella::cobbet
