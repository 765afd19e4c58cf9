/*
 * Converts a POSIX stat into the Windows attribute record, splitting 64-bit times and sizes into
 * two 32-bit halves.
 */
#include "platform/kernel/file_info.h"

#include <cstdint>
#include <sys/stat.h>

namespace orvella {
namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// Shifts the epoch and counts in 100 ns ticks, dropping the remainder: 250 ns past a second adds
// 2. The start of 1970 becomes 116444736000000000, and times before 1601 become 0.
FILETIME FileTimeFromTimespec(const timespec& t) {
    std::int64_t ticks = (t.tv_sec + kSecondsFrom1601To1970) * 10000000 + t.tv_nsec / 100;
    std::uint64_t value = ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

} // namespace

WIN32_FILE_ATTRIBUTE_DATA FileInfoFromStat(const struct stat& st) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (S_ISDIR(st.st_mode))
        info.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    else if ((st.st_mode & S_IWUSR) == 0)
        info.dwFileAttributes = FILE_ATTRIBUTE_READONLY;
    else
        info.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    info.ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
    info.ftCreationTime = info.ftLastWriteTime;
    info.ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
    // A folder reports size 0. A 5 GiB file gives a high half of 1 and a low half of 1073741824.
    std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    return info;
}

} // namespace orvella
