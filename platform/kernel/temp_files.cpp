/*
 * Gives out the temporary folder's path and builds file names in a folder the caller names.
 * GetTempFileNameA checks the folder and the length first, then either formats the caller's number
 * or lets CreateUniqueFile try numbers until an exclusive create succeeds.
 */
#include "platform/kernel/temp_files.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TempName(const std::string& base, UINT number) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", number);
    return base + hex + ".tmp";
}

void StoreName(const std::string& name, LPSTR out) {
    std::memcpy(out, name.c_str(), name.size() + 1);
}

// Tries the numbers from a varying start until a file can be made anew.
UINT CreateUniqueFile(const std::string& base, LPSTR out) {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // Clock and process id together vary the start between calls and processes; a clash only costs
    // another try.
    UINT start = static_cast<UINT>((now ^ (getpid() << 8)) & 0xFFFF);
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT number = (start + i) & 0xFFFF;
        // 0 is the failure result, so it cannot stand for a file; 65535 candidates remain.
        if (number == 0)
            continue;
        std::string name = TempName(base, number);
        // O_EXCL makes the check and the creation one step, so two processes cannot both be given
        // the same name.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            StoreName(name, out);
            return number;
        }
        // Only a taken name is worth another try; other errors, such as a folder without write
        // permission, end the search.
        if (errno != EEXIST) {
            SetLastErrorFromErrno();
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

} // namespace

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    std::string dir = orvella::TempDir();
    if (dir.back() != '/')
        dir += '/';
    DWORD length = static_cast<DWORD>(dir.size());
    // The length leaves out the NUL: for "/tmp/" it is 5, so a size of 5 returns 6 and a size of 6
    // copies.
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return length;
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!path || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    std::string base = path;
    if (base.empty() || base.back() != '/')
        base += '/';
    base += std::string(prefix ? prefix : "").substr(0, 3);
    // Measured with four hex digits, the longest number possible, because StoreName checks no size
    // and the NUL must fit into MAX_PATH bytes too.
    if (TempName(base, 0xFFFF).size() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    if (unique == 0)
        return CreateUniqueFile(base, tempFileName);
    UINT number = unique & 0xFFFF;
    StoreName(TempName(base, number), tempFileName);
    return number;
}
