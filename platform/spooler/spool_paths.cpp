#include "platform/spooler/spool_paths.h"

#include "platform/kernel/locations.h"

#include <cstdio>

namespace orvella::spool {
namespace {

std::string JobFile(DWORD jobId, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/%05u.%s", static_cast<unsigned>(jobId), extension);
    return SpoolFolder() + name;
}

} // namespace

std::string SystemFolder() {
    return SystemRootDir() + "/system32";
}
std::string SpoolRoot() {
    return SystemFolder() + "/spool";
}
std::string SpoolFolder() {
    return SpoolRoot() + "/PRINTERS";
}
std::string DriverFolder() {
    return SpoolRoot() + "/drivers/w32x86";
}

std::string JobSpoolFile(DWORD jobId) {
    return JobFile(jobId, "SPL");
}
std::string JobShadowFile(DWORD jobId) {
    return JobFile(jobId, "SHD");
}

} // namespace orvella::spool
