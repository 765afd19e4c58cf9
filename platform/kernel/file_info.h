// What callers learn about a file: its attributes, times and size, in the
// layout Windows gives them (WIN32_FIND_DATAA begins with the same fields).
#pragma once

#include "platform/base/wintypes.h"

struct stat;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

namespace orvella {

// A folder is FILE_ATTRIBUTE_DIRECTORY; a file is FILE_ATTRIBUTE_READONLY
// when its owner may not write it, else FILE_ATTRIBUTE_NORMAL. Linux keeps
// no creation time in a stat, so the creation time is the last write time.
WIN32_FILE_ATTRIBUTE_DATA FileInfoFromStat(const struct stat& st);

} // namespace orvella
