/*
 * Picks a folder and has mkstemp create an empty file there, whose name goes to the caller.
 * ChooseFolder returns an empty string when no candidate is a folder, which _tempnam turns into
 * ERROR_DIRECTORY.
 */
#include "platform/kernel/temp_name.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const char* path) {
    struct stat st {};
    // Both getenv and the caller may supply a null pointer, so that is tested before stat.
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ChooseFolder(const char* dir) {
    const char* tmp = std::getenv("TMP");
    if (IsFolder(tmp))
        return tmp;
    if (IsFolder(dir))
        return dir;
    std::string fallback = orvella::TempDir();
    return IsFolder(fallback.c_str()) ? fallback : std::string();
}

} // namespace

char* _tempnam(const char* dir, const char* prefix) {
    std::string folder = ChooseFolder(dir);
    if (folder.empty()) {
        SetLastError(ERROR_DIRECTORY);
        return nullptr;
    }
    if (folder.back() != '/')
        folder += '/';
    // mkstemp replaces the six X, opens with O_EXCL and mode 0600.
    std::string pattern = folder + (prefix ? prefix : "") + "XXXXXX";
    // mkstemp writes into its argument, so it needs a modifiable copy; strdup takes it from
    // malloc, which lets the caller free() it.
    char* name = strdup(pattern.c_str());
    if (!name) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    int fd = mkstemp(name);
    if (fd < 0) {
        SetLastErrorFromErrno();
        std::free(name);
        return nullptr;
    }
    close(fd);
    return name;
}
