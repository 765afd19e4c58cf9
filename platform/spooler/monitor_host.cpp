/*
 * Gives a monitor module its callbacks for the registry and for starting programs. MakeMonitorHost
 * fills a table of plain function pointers; the registry callbacks join the host's monitorName and
 * the given subkey into one path through KeyPath, so a module names keys relative to its own.
 * Registry handles are opened and closed within one call and never reach the module.
 * DeleteMachineKeyTree serves both the DeleteKey callback and the removal of a whole monitor.
 */
#include "platform/spooler/monitor_host.h"

#include "platform/kernel/last_error.h"
#include "platform/process/command_line.h"
#include "platform/process/spawn.h"
#include "platform/registry/registry.h"
#include "platform/spooler/monitor_module.h"

#include <cstring>

namespace orvella::spool {
namespace {

std::string KeyPath(const OrvellaMonitorHost* host, const char* subKey) {
    std::string path = MonitorKeyPath(host->monitorName);
    // A null or empty subKey means the monitor's own key, so DeleteKey without a subkey removes
    // that key with everything in it.
    if (subKey && *subKey)
        path += std::string("\\") + subKey;
    return path;
}

DWORD HostOpenKey(const OrvellaMonitorHost* host, const char* subKey) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, KeyPath(host, subKey).c_str(), 0, KEY_READ, &key);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    return static_cast<DWORD>(rc);
}

DWORD HostCreateKey(const OrvellaMonitorHost* host, const char* subKey) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyA(HKEY_LOCAL_MACHINE, KeyPath(host, subKey).c_str(), &key);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    return static_cast<DWORD>(rc);
}

DWORD HostDeleteKey(const OrvellaMonitorHost* host, const char* subKey) {
    return DeleteMachineKeyTree(KeyPath(host, subKey));
}

DWORD HostQueryString(const OrvellaMonitorHost* host, const char* subKey, const char* value,
                      char* buffer, DWORD size) {
    if (!buffer || size == 0)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    LONG rc =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, KeyPath(host, subKey).c_str(), 0, KEY_QUERY_VALUE, &key);
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    DWORD type = 0;
    DWORD bytes = size - 1; // room for a zero the stored value may lack
    rc = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    // bytes is now the stored length and at most size - 1, so this index is inside the buffer:
    // with a size of 10 it is 9 at the highest. A value stored with its own zero merely gets a
    // second one.
    buffer[bytes] = '\0';
    return ERROR_SUCCESS;
}

DWORD HostStartCommand(const OrvellaMonitorHost*, const char* program, const char* arguments) {
    if (!program || !*program)
        return ERROR_INVALID_PARAMETER;
    SpawnRequest request;
    request.argv.push_back(program);
    for (std::string& arg : SplitCommandLine(arguments ? arguments : ""))
        request.argv.push_back(std::move(arg));
    // The program shares none of the spooler's standard streams, and the new session detaches it
    // from the spooler's terminal.
    for (int& fd : request.stdFds)
        fd = SpawnRequest::kNullDevice;
    request.newSession = true;
    // The child is reaped in the background once it ends; no one waits.
    return Spawn(request) ? ERROR_SUCCESS : GetLastError();
}

} // namespace

OrvellaMonitorHost MakeMonitorHost(const std::string& monitorName) {
    OrvellaMonitorHost host{};
    host.size = sizeof host;
    // Only the pointer is kept, so the string must be neither changed nor moved while the host is
    // in use.
    host.monitorName = monitorName.c_str();
    host.OpenKey = HostOpenKey;
    host.CreateKey = HostCreateKey;
    host.DeleteKey = HostDeleteKey;
    host.QueryString = HostQueryString;
    host.StartCommand = HostStartCommand;
    return host;
}

DWORD DeleteMachineKeyTree(const std::string& path) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (rc == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    char name[256];
    // A key with subkeys cannot be deleted, so the children go first, each by recursion. The index
    // stays 0 because every deletion moves the next subkey to the front: with A and B, the first
    // pass deletes A, the second finds B at 0, and the third ends with ERROR_NO_MORE_ITEMS.
    for (;;) {
        // RegEnumKeyExA overwrites length with the length of the name found, so it is set again
        // for each pass.
        DWORD length = sizeof name;
        rc = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        rc = static_cast<LONG>(DeleteMachineKeyTree(path + "\\" + name));
        // Going on after a failure would find the same subkey at index 0 again and never end.
        if (rc != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    if (rc != ERROR_NO_MORE_ITEMS && rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    return static_cast<DWORD>(RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()));
}

} // namespace orvella::spool
