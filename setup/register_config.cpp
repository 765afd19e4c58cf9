/*
 * Stores the full path of the settings file in the registry, under whichever root key the caller
 * passes.
 */
#include "setup/register_config.h"

#include "platform/registry/registry.h"
#include "setup/setup_folder.h"

namespace orvella::setup {

void RegisterConfigFile(HKEY root) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kConfigKey, 0, KEY_ALL_ACCESS, &key) != 0 &&
        RegCreateKeyA(root, kConfigKey, &key) != 0)
        return;
    const std::string file = SetupFolder() + "option.ini";
    // REG_SZ data includes its terminating zero, hence size() + 1.
    RegSetValueExA(key, "ConfigFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                   static_cast<DWORD>(file.size() + 1));
    RegCloseKey(key);
}

} // namespace orvella::setup
