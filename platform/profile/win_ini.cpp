/*
 * Serves the profile calls that name no file by passing NULL to the private-profile functions, for
 * which ProfilePath then puts in the path WinIniPath builds under the user's configuration folder.
 */
#include "platform/kernel/locations.h"
#include "platform/profile/profile.h"

std::string orvella::WinIniPath() {
    return UserConfigDir() + "/win.ini";
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, nullptr);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, out, size, nullptr);
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, nullptr);
}
