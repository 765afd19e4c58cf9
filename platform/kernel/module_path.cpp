#include "platform/kernel/module_path.h"

#include "platform/kernel/last_error.h"

#include <climits>
#include <cstring>
#include <unistd.h>

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0) {
        SetLastErrorFromErrno();
        return 0;
    }
    if (static_cast<size_t>(length) == sizeof path) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if (static_cast<DWORD>(length) < size) {
        std::memcpy(fileName, path, static_cast<size_t>(length));
        fileName[length] = '\0';
        return static_cast<DWORD>(length);
    }
    if (size > 0) {
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
