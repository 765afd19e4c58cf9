/*
 * Finds the file path behind a module handle and copies it out under the Windows rules for short
 * buffers. The running program is resolved through /proc/self/exe; other handles go to a callback
 * that the library loader registers with SetModulePathLookup. Until one is registered, those
 * handles fail with ERROR_MOD_NOT_FOUND.
 */
#include "platform/kernel/module_path.h"

#include "platform/kernel/last_error.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

std::atomic<orvella::ModulePathLookup> g_lookup{nullptr};

bool ProgramPath(std::string& path) {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    // readlink cuts a long path silently and adds no NUL, so a completely filled buffer is treated
    // as a cut path.
    if (static_cast<size_t>(length) == sizeof buffer) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    path.assign(buffer, static_cast<size_t>(length));
    return true;
}

bool ModulePath(HMODULE module, std::string& path) {
    if (module == nullptr || module == orvella::ProgramModuleHandle())
        return ProgramPath(path);
    orvella::ModulePathLookup lookup = g_lookup.load();
    if (lookup && lookup(module, path))
        return true;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
}

} // namespace

namespace orvella {

HMODULE ProgramModuleHandle() {
    // A marker that is compared with other handles here and never dereferenced.
    return reinterpret_cast<HMODULE>(std::uintptr_t{0x10});
}

void SetModulePathLookup(ModulePathLookup lookup) {
    g_lookup.store(lookup);
}

} // namespace orvella

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (!ModulePath(module, path))
        return 0;
    if (fileName == nullptr && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Strictly less, to leave room for the NUL: a 12-character path with size 12 is cut to 11
    // characters and returns 12.
    if (path.size() < size) {
        std::memcpy(fileName, path.data(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    if (size > 0) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
