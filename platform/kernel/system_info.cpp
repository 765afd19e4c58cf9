/*
 * Answers version and language queries from environment variables alone, read anew on each call.
 * GetVersion and GetVersionExA both start from CurrentIdentity and differ only in how they pack
 * its numbers, so a change made through SetWindowsFamily shows in the next call of either.
 */
#include "platform/kernel/system_info.h"

#include "platform/kernel/last_error.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kVersionVariable = "ORVELLA_WINDOWS_VERSION";

struct Identity {
    DWORD major;
    DWORD minor;
    DWORD build;
    DWORD platform;
};

Identity CurrentIdentity() {
    const char* family = std::getenv(kVersionVariable);
    if (family && std::strcmp(family, "9x") == 0)
        return {4, 10, 1998, VER_PLATFORM_WIN32_WINDOWS};
    return {5, 1, 2600, VER_PLATFORM_WIN32_NT};
}

std::string LocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to the empty string counts as unset, so the next one is tried.
        if (value && *value)
            return value;
    }
    return {};
}

} // namespace

LANGID GetSystemDefaultLangID() {
    // language[_TERRITORY][.codeset][@modifier]
    std::string locale = LocaleName();
    // Without a separator find_first_of gives npos and the whole string is kept; "ja_JP.UTF-8"
    // gives "ja".
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "ja")
        return MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    if (language == "zh") {
        // The size test keeps substr within range. "zh_TW.UTF-8" gives "TW"; plain "zh" gives an
        // empty territory and so simplified Chinese.
        std::string territory = locale.size() > 2 && locale[2] == '_' ? locale.substr(3, 2) : "";
        bool traditional = territory == "TW" || territory == "HK" || territory == "MO";
        return MAKELANGID(LANG_CHINESE,
                          traditional ? SUBLANG_CHINESE_TRADITIONAL : SUBLANG_CHINESE_SIMPLIFIED);
    }
    return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
}

DWORD GetVersion() {
    Identity id = CurrentIdentity();
    // On NT 5 | 1 << 8 is 0x0105, and with build 2600 the result is 0x0A280105. On 9x it is
    // 0x80000A04.
    DWORD version = id.major | (id.minor << 8);
    if (id.platform == VER_PLATFORM_WIN32_NT)
        return version | (id.build << 16);
    // Windows 9x reports no build here, only the flag in bit 31.
    return version | 0x80000000;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    // The caller must fill in the size beforehand; on a mismatch nothing is written to the
    // structure.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // For the 9x identity the build field below becomes 4 << 24 | 10 << 16 | 1998, which is
    // 0x040A07CE.
    Identity id = CurrentIdentity();
    info->dwMajorVersion = id.major;
    info->dwMinorVersion = id.minor;
    // Windows 9x keeps the version in the build number's high word.
    info->dwBuildNumber = id.platform == VER_PLATFORM_WIN32_NT
                              ? id.build
                              : (id.major << 24) | (id.minor << 16) | id.build;
    info->dwPlatformId = id.platform;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

namespace orvella {

void SetWindowsFamily(WindowsFamily family) {
    setenv(kVersionVariable, family == WindowsFamily::Win9x ? "9x" : "nt", 1);
}

} // namespace orvella
