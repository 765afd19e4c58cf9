// Which Windows the viewer believes it runs on, and the system's language.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr WORD LANG_CHINESE = 0x04;
inline constexpr WORD LANG_ENGLISH = 0x09;
inline constexpr WORD LANG_JAPANESE = 0x11;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
inline constexpr WORD SUBLANG_CHINESE_TRADITIONAL = 0x01;
inline constexpr WORD SUBLANG_CHINESE_SIMPLIFIED = 0x02;

constexpr LANGID MAKELANGID(WORD primary, WORD sub) {
    return static_cast<LANGID>((sub << 10) | primary);
}
constexpr WORD PRIMARYLANGID(LANGID id) {
    return static_cast<WORD>(id & 0x3FF);
}

// From the locale environment (LC_ALL, then LC_MESSAGES, then LANG; the
// first one set wins): Japanese 0x0411; Chinese of Taiwan, Hong Kong or
// Macao 0x0404; other Chinese 0x0804; anything else US English 0x0409.
LANGID GetSystemDefaultLangID();

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// Low byte the major version, next byte the minor one; the high word is the
// build on the NT family (bit 31 clear) and has bit 31 set on Windows 9x.
// The default identity is NT 5.1 build 2600.
DWORD GetVersion();

// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA), else FALSE with
// ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExA(LPOSVERSIONINFOA info);

namespace orvella {

// The identity comes from ORVELLA_WINDOWS_VERSION: "9x" gives Windows 98
// (4.10), "nt", unset or anything else the NT default. The setter changes
// the variable, so programs started afterwards see the same identity.
enum class WindowsFamily { Nt, Win9x };
void SetWindowsFamily(WindowsFamily family);

} // namespace orvella
