/*
 * Turns the errno of a failed path call into a Windows code, looking at the parent folder when
 * errno is ENOENT. Call it before anything else can change errno.
 */
#include "platform/kernel/path_errors.h"

#include "platform/kernel/last_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace orvella {
namespace {

DWORD ErrorForPath(int err, const char* path) {
    if (err != ENOENT)
        return ErrorFromErrno(err);
    std::string p = path ? path : "";
    if (p.empty())
        return ERROR_PATH_NOT_FOUND;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::string::size_type slash = p.rfind('/');
    // The parent of "name" is ".", of "/name" is "/", and of "a/b/" is "a", as trailing slashes
    // are already gone.
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    struct stat st {};
    bool folderThere = stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

} // namespace

void SetLastErrorForPath(const char* path) {
    SetLastError(ErrorForPath(errno, path));
}

} // namespace orvella
