/*
 * Splits the system's version into major and minor and picks by them; version 0x0105 is 5.1 and
 * gives winxp with driver version 3.
 */
#include "setup/version_folder.h"

namespace orvella::setup {

VersionFolder ChooseVersionFolder(DWORD version) {
    const DWORD major = version & 0xFF;
    const DWORD minor = (version >> 8) & 0xFF;
    if (major == 4)
        return {"winnt", 2, true};
    if (major == 5 && minor == 0)
        return {"win2k", 3, true};
    if (major == 5 && (minor == 1 || minor == 2))
        return {"winxp", 3, true};
    return {"win2k", 0, false};
}

} // namespace orvella::setup
