// The spooler's side of the monitor interface: registry access below the
// monitor's key and detached starts.
#pragma once

#include "platform/spooler/monitor_interface.h"

#include <string>

namespace orvella::spool {

// A host for the monitor of that name; monitorName must outlive it.
OrvellaMonitorHost MakeMonitorHost(const std::string& monitorName);

// Deletes a key of HKEY_LOCAL_MACHINE with all its subkeys; a missing key
// is no error.
DWORD DeleteMachineKeyTree(const std::string& path);

} // namespace orvella::spool
