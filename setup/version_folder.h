// Which driver files fit the system: the version folder in the setup folder
// and the driver version, chosen from the system's version.
#pragma once

#include "platform/base/wintypes.h"

namespace orvella::setup {

struct VersionFolder {
    const char* folder;
    DWORD driverVersion;
    bool known; // false: "Unknown OS" is shown first
};

// From GetVersion's result: its low byte the major, the next the minor version.
VersionFolder ChooseVersionFolder(DWORD version);

} // namespace orvella::setup
