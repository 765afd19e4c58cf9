/*
 * Runs the whole installation in order: it checks the system, starts the spooler, runs the
 * uninstaller for an earlier monitor, copies the files, then adds the monitor, its port, the
 * driver and the printer. Each step builds on the ones before it, so the order matters. Some
 * failures are shown and passed over, while others end the run at once. The port's command and the
 * settings file's location are recorded last, and only when the printer was added.
 */
#include "setup/setup_sequence.h"

#include "platform/kernel/file_ops.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/system_info.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/spooler/system_folders.h"
#include "platform/spooler/winspool.h"
#include "platform/user/message_box.h"
#include "setup/install_printer.h"
#include "setup/pending_renames.h"
#include "setup/register_config.h"
#include "setup/run_and_wait.h"
#include "setup/setup_folder.h"
#include "setup/show_last_error.h"
#include "setup/spooler_service.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace orvella::setup {
namespace {

constexpr StringResource kStrings[] = {{kMonitorNameId, "Tollvane"}};
constexpr DWORD kMonitorListBytes = 16384;

std::string PrinterName() {
    char name[1024];
    ReadConfigValue("installation", "PrinterName", "Marrowin", name, sizeof name);
    // The default given to ReadConfigValue covers a missing entry; this covers one that is present
    // but empty.
    return *name ? std::string(name) : std::string("Marrowin");
}

std::string MonitorName() {
    // The strings must be registered before LoadStringA can find the name by its number.
    RegisterProgramStrings(kStrings, std::size(kStrings));
    char name[256];
    LoadStringA(GetModuleHandleA(nullptr), kMonitorNameId, name, sizeof name);
    return name;
}

// Runs the uninstaller for every installed monitor of that very name.
bool RemoveEarlierMonitor(const std::string& monitorName) {
    std::vector<BYTE> buffer(kMonitorListBytes);
    DWORD needed = 0, count = 0;
    if (!EnumMonitorsA(nullptr, 1, buffer.data(), kMonitorListBytes, &needed, &count)) {
        ShowLastError("EnumMonitors()");
        return false;
    }
    // The names these entries point to lie in the same buffer, so it has to live as long as they
    // are used.
    auto* monitors = reinterpret_cast<MONITOR_INFO_1A*>(buffer.data());
    // The comparison is exact, including case. The uninstaller's exit code is not looked at, and
    // true means only that the monitors could be listed.
    for (DWORD i = 0; i < count; ++i)
        if (std::strcmp(monitors[i].pName, monitorName.c_str()) == 0)
            RunAndWait(SetupFolder() + "Cobbet.exe");
    return true;
}

void CopyMonitorFiles(const std::string& systemFolder) {
    CopyFileA((SetupFolder() + "gannox.dll").c_str(), (systemFolder + "gannox.dll").c_str(), FALSE);
    // Clearing the code keeps a missing help file from being shown as the error of a later step.
    if (!CopyFileA((SetupFolder() + "Tollvane.hlp").c_str(),
                   (systemFolder + "Tollvane.hlp").c_str(), FALSE))
        SetLastError(0); // the help file is optional
    CopyFileA((SetupFolder() + "Cobbet.exe").c_str(), (systemFolder + "Cobbet.exe").c_str(), FALSE);
}

void SetPortCommand() {
    const std::string key =
        "System\\CurrentControlSet\\control\\Print\\Monitors\\Tollvane\\Ports\\" +
        std::string(kPortName);
    HKEY port = nullptr;
    // The key is opened but not created, so nothing is written unless the port's key already
    // exists.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &port) != 0)
        return;
    const std::string command = SetupFolder() + "Skelmer.exe";
    RegSetValueExA(port, "Command", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>(command.size() + 1));
    // The 4 bytes are "Img" and its terminating zero.
    RegSetValueExA(port, "Arguments", 0, REG_SZ, reinterpret_cast<const BYTE*>("Img"), 4);
    RegCloseKey(port);
}

} // namespace

int RunSetup() {
    const std::string printerName = PrinterName();
    // The high bit of the version is set on systems outside the NT family.
    if (GetVersion() & 0x80000000) {
        char text[1200];
        std::snprintf(text, sizeof text,
                      "\"%s\" printer is only support Windows 2000/XP/2003 platform.",
                      printerName.c_str());
        MessageBoxA(nullptr, text, "Install Error", MB_OK | MB_ICONERROR);
        return 1;
    }
    EnsureSpoolerRunning();
    std::string monitorName = MonitorName();
    // The structure below points into these strings, so they must stay alive until AddMonitorA has
    // returned.
    std::string environment = kEnvironment, dll = "gannox.dll";
    MONITOR_INFO_2A monitor{monitorName.data(), environment.data(), dll.data()};
    if (!RemoveEarlierMonitor(monitorName))
        return 0;

    char folder[4096];
    UINT n = GetSystemDirectoryA(folder, sizeof folder);
    // A result of at least the buffer size is the length needed, not a path that was stored.
    if (n == 0 || n >= sizeof folder) {
        ShowLastError("GetSystemDirectory()");
        return 0;
    }
    const std::string systemFolder = std::string(folder, n) + "/";
    CopyMonitorFiles(systemFolder);
    // A failure here does not end the run; AddPortA below decides whether it can go on.
    if (!AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)))
        ShowLastError("AddMonitor()");
    // A rename still listed for this path would move or delete the newly copied file at the next
    // start.
    CancelPendingRenamesOf(systemFolder + "Cobbet.exe");
    if (!AddPortA(nullptr, nullptr, monitorName.c_str())) {
        ShowLastError("AddPort()");
        return 0;
    }
    if (!InstallDriverAndPrinter(printerName)) {
        ShowLastError("AddPort()");
        return 0;
    }
    SetPortCommand();
    // Written for the whole machine and for the user who runs setup.
    RegisterConfigFile(HKEY_LOCAL_MACHINE);
    RegisterConfigFile(HKEY_CURRENT_USER);
    return 0;
}

} // namespace orvella::setup
