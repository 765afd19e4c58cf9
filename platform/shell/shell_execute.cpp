#include "platform/shell/shell_execute.h"

#include "platform/kernel/last_error.h"
#include "platform/process/detached.h"
#include "platform/process/program_search.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

HINSTANCE Fail(int code, DWORD error) {
    SetLastError(error);
    return Result(code);
}

// "scheme:" as addresses spell it; one letter before the colon is not enough,
// so a name like "a:b" stays a file.
bool IsAddress(const std::string& target) {
    size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string ResolvePath(const std::string& file, LPCSTR directory) {
    if (file[0] == '/')
        return file;
    if (directory && *directory)
        return orvella::AbsolutePath(std::string(directory) + "/" + file);
    return orvella::AbsolutePath(file);
}

// A missing file or folder in Windows terms (the same numbers serve as the
// last error); 0 when the file is there.
int CheckPath(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return 0;
    if (errno != ENOENT && errno != ENOTDIR) {
        SetLastErrorFromErrno();
        return SE_ERR_ACCESSDENIED;
    }
    std::string folder = path.substr(0, path.rfind('/'));
    struct stat parent {};
    int code = folder.empty() || stat(folder.c_str(), &parent) == 0 ? SE_ERR_FNF : SE_ERR_PNF;
    SetLastError(code);
    return code;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int) {
    if (operation && *operation && strcasecmp(operation, "open") != 0)
        return Fail(SE_ERR_NOASSOC, ERROR_NOT_SUPPORTED);
    if (parameters && *parameters)
        return Fail(SE_ERR_NOASSOC, ERROR_NOT_SUPPORTED);
    if (!file || !*file)
        return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);

    std::string target = file;
    if (!IsAddress(target)) {
        // Absolute, so the opener never reads a name beginning with "-" as an option.
        target = ResolvePath(target, directory);
        if (target.empty())
            return Result(SE_ERR_PNF);
        if (int error = CheckPath(target))
            return Result(error);
    }
    std::string opener = orvella::FindProgram("xdg-open");
    if (opener.empty())
        return Fail(SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
    if (!orvella::StartDetached({opener, target}))
        return Result(SE_ERR_ACCESSDENIED);
    return Result(42);
}
