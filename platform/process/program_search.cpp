/*
 * Turns a program name into a path that can be started. FindProgram sends names with a slash to
 * AbsolutePath and tries bare ones beside the running program first, then along PATH, taking the
 * first executable regular file. Both report failure as an empty string with the last error set.
 */
#include "platform/process/program_search.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/module_path.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    // Folders usually carry the execute bit too, so access alone would accept them; stat follows
    // symbolic links, so a link to a program counts.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// "" when the program's path is unknown or too long to hold.
std::string ProgramFolder() {
    char buf[PATH_MAX];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    // A result that fills the buffer may have been cut short, and would name the wrong folder.
    if (n == 0 || n >= sizeof buf)
        return {};
    std::string path(buf, n);
    return path.substr(0, path.rfind('/'));
}

} // namespace

std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        SetLastErrorFromErrno();
        return {};
    }
    return std::string(cwd) + "/" + path;
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    if (name.find('/') != std::string::npos)
        return AbsolutePath(name);
    // Without the program's folder, "/" + name would search the root instead.
    std::string folder = ProgramFolder();
    std::string beside = folder + "/" + name;
    if (!folder.empty() && IsExecutableFile(beside))
        return beside;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // With "/a::/b" the entries are [0,2), the empty [3,3) and [4,6); start then becomes 7, past
    // the size of 6, and the loop ends.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry would mean the current folder: skipped, as above.
        if (end > start) {
            std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
}

} // namespace orvella
