#include "platform/profile/ini_file.h"

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/last_error.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace orvella::ini {
namespace {

std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

bool RewriteTextFile(const std::string& path,
                     const std::function<std::string(std::string_view)>& edit) {
    std::string target = ResolveTarget(path);
    // Files are replaced whole, so a write that would change nothing is done
    // already and needs neither the lock nor a new file.
    std::string current;
    bool exists = ReadWholeFile(target, current);
    if ((exists || GetLastError() == ERROR_FILE_NOT_FOUND) && edit(current) == current)
        return true;
    return RewriteFileLocked(target, target + ".lock", [&](std::string& text, bool) {
               text = edit(text);
               return TRUE;
           }) != FALSE;
}

} // namespace orvella::ini
