/*
 * Chooses where option.ini and the work folder lie by trying to open the settings file in the
 * program folder, and falls back to the user's Personal folder. The caller copies the chosen path
 * into g_szOptionIniPath, which IsAutoSaveMode reads afresh on each call.
 */
#include "viewer/core/settings_location.h"

#include "platform/kernel/file_ops.h"
#include "platform/kernel/locations.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"

#include <cstdio>

char g_szOptionIniPath[PATH_MAX];

bool IsAutoSaveMode() {
    return GetPrivateProfileIntA("AutoSave", "IsAutoSave", 0, g_szOptionIniPath) != 0;
}

namespace {

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The user's Personal folder from the registry; the documents folder itself
// when the value is missing, so the settings never land in "/".
std::string PersonalFolder() {
    std::string folder;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char value[261] = {};
        // One byte less than the zeroed buffer, so the value stays terminated even if the registry
        // data has no final zero.
        DWORD size = 260;
        DWORD type = 0;
        if (RegQueryValueExA(key, "Personal", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) == ERROR_SUCCESS &&
            type == REG_SZ)
            folder = value;
        RegCloseKey(key);
    }
    if (folder.empty())
        folder = orvella::DocumentsDir();
    return folder;
}

// Append mode leaves existing content alone but creates a missing file, so a successful probe also
// leaves an option.ini behind.
bool OpensForAppending(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

SettingsLocation LocateSettingsFile(const std::string& programFolder) {
    SettingsLocation location;
    // Needs programFolder to end in "/": "/opt/viewer/" gives "/opt/viewer/work".
    location.workFolder = programFolder + "work";
    CreateDirectoryA(location.workFolder.c_str(), nullptr);
    location.optionIniPath = programFolder + "option" + ".ini";
    if (OpensForAppending(location.optionIniPath))
        return location;

    std::string fallback = PersonalFolder();
    if (fallback.back() != '/')
        fallback += '/';
    fallback += "Orvella_work";
    orvella::MakeDirectories(fallback);
    // With "/home/u/Documents" as Personal folder this is
    // "/home/u/Documents/Orvella_work/option.ini".
    const std::string moved = fallback + "/" + "option.ini";
    // A settings file already in the fallback folder is never overwritten.
    CopyFileA(location.optionIniPath.c_str(), moved.c_str(), TRUE);
    location.optionIniPath = moved;
    location.workFolder = fallback;
    return location;
}
