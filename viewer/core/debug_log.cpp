#include "viewer/core/debug_log.h"

#include "platform/kernel/locations.h"
#include "platform/profile/profile.h"
#include "viewer/core/program_folder.h"

#include <cstdarg>
#include <cstdio>
#include <strings.h>
#include <unistd.h>

std::string GetDebugLogPath() {
    return orvella::UserStateDir() + "/Orvella.log";
}

void DeleteDebugLog() {
    unlink(GetDebugLogPath().c_str());
}

void WriteDebugLog(const char* format, ...) {
    // The switch is read and written back on every call, so editing it takes
    // effect with the next line and the key appears after the first call.
    const std::string config = GetModuleRelativePath("config.ini");
    char value[300] = {};
    GetPrivateProfileStringA("debug", "outlog", "No", value, sizeof value, config.c_str());
    WritePrivateProfileStringA("debug", "outlog", value, config.c_str());
    if (strcasecmp(value, "No") == 0)
        return;

    const std::string path = GetDebugLogPath();
    orvella::MakeDirectories(orvella::UserStateDir());
    FILE* log = std::fopen(path.c_str(), "a");
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fclose(log);
}
