#include "viewer/core/program_folder.h"

#include "platform/kernel/module_path.h"
#include "platform/kernel/path_split.h"

std::string GetProgramFolder() {
    // Longer than MAX_PATH: a Linux program folder may be deep.
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    char drive[_MAX_DRIVE] = {};
    char dir[_MAX_DIR] = {};
    _splitpath(path, drive, dir, nullptr, nullptr);
    return std::string(drive) + dir;
}

std::string GetModuleRelativePath(const char* fileName) {
    return GetProgramFolder() + fileName;
}
