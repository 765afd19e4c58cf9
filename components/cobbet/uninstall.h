// Removing an installation of the port monitor: the printers on its ports,
// its ports, the monitor, and its files in the system folder.
#pragma once

#include <string>

namespace orvella::cobbet {

inline constexpr char kMonitorName[] = "Tollvane";
inline constexpr char kMonitorFiles[][16] = {"gannox.dll", "Tollvane.hlp"};
inline constexpr char kUninstaller[] = "Cobbet.exe";

// Writes what it could not remove to standard error; false when anything
// stays. A system without the monitor has nothing to remove.
bool RemoveMonitorInstallation(const std::string& runningProgram);

} // namespace orvella::cobbet
