/*
 * Finds the folder of the running program once, on first use, and reads config.ini from it.
 */
#include "setup/setup_folder.h"

#include "platform/kernel/module_path.h"
#include "platform/profile/profile.h"

namespace orvella::setup {

const std::string& SetupFolder() {
    static const std::string folder = [] {
        char path[4096];
        DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
        // A length equal to the buffer size means the path was cut, so it is dropped.
        std::string p = n > 0 && n < sizeof path ? std::string(path, n) : std::string();
        // "/opt/kit/setup" becomes "/opt/kit/". Without a slash, npos + 1 wraps to 0 and the
        // folder is empty.
        return p.substr(0, p.rfind('/') + 1);
    }();
    return folder;
}

DWORD ReadConfigValue(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    const std::string file = SetupFolder() + "config.ini";
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file.c_str());
}

} // namespace orvella::setup
