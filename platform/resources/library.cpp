/*
 * Loads resource libraries as data and finds those already loaded. A load resolves the path, asks
 * the module table for that file, and only on a miss reads, checks and parses it before adding it.
 * The table owns the strings and counts the references; failures here are reported through the
 * last error.
 */
#include "platform/kernel/fd_object.h"
#include "platform/kernel/last_error.h"
#include "platform/resources/library_format.h"
#include "platform/resources/module_table.h"
#include "platform/resources/resources.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads errno, so it must run before another call can overwrite it.
void SetLoadErrorFromErrno() {
    if (errno == ENOENT || errno == ENOTDIR)
        SetLastError(ERROR_MOD_NOT_FOUND);
    else
        SetLastErrorFromErrno();
}

bool CanonicalPath(const char* path, std::string& canonical) {
    char resolved[PATH_MAX];
    // Symbolic links and relative parts are resolved, so different spellings of one file share one
    // table entry.
    if (realpath(path, resolved) == nullptr)
        return false;
    canonical = resolved;
    return true;
}

bool ReadWhole(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    // One read may return less than was asked for, so the loop goes on until the buffer is full or
    // the file ends.
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank while being read is parsed as what is there.
    bytes.resize(done);
    return true;
}

bool ReadLibraryFile(const std::string& path, orvella::StringTable& table) {
    // Non-blocking, so that a FIFO put in the library's place cannot hang us.
    orvella::FdObject file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // The descriptor is tested first, so after a failed open errno still holds the reason from
    // open and not one from fstat.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        SetLoadErrorFromErrno();
        return false;
    }
    // Type and size are checked before the buffer is allocated, which caps it at
    // kMaxResourceLibraryBytes.
    if (!S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > orvella::kMaxResourceLibraryBytes) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    if (!ReadWhole(file.fd(), bytes)) {
        SetLastErrorFromErrno();
        return false;
    }
    if (!orvella::ParseResourceLibrary(bytes.data(), bytes.size(), table)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
    return true;
}

std::string FileName(const std::string& path) {
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is returned.
    // "/lib/de.res" gives "de.res".
    return path.substr(path.rfind('/') + 1);
}

} // namespace

HMODULE LoadLibraryA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string canonical;
    if (!CanonicalPath(path, canonical)) {
        SetLoadErrorFromErrno();
        return nullptr;
    }
    // A hit has already added a reference, so this load needs its own FreeLibrary too.
    if (HMODULE known = orvella::detail::ReferenceLibrary(canonical))
        return known;
    auto strings = std::make_shared<orvella::StringTable>();
    if (!ReadLibraryFile(canonical, *strings))
        return nullptr;
    // Another thread may have added the same file since the lookup above; AddLibrary then returns
    // that entry's handle and these strings are dropped.
    return orvella::detail::AddLibrary(canonical, std::move(strings));
}

BOOL FreeLibrary(HMODULE module) {
    return orvella::detail::ReleaseModule(module) ? TRUE : FALSE;
}

// Adds no reference, so the handle found is good only while someone else keeps the library loaded.
HMODULE GetModuleHandleA(LPCSTR name) {
    if (name == nullptr)
        return orvella::ProgramModuleHandle();
    HMODULE found = nullptr;
    // A name with a slash is compared as a resolved path, with regard to case; a bare name is
    // compared with the file names alone, without it.
    if (std::string(name).find('/') != std::string::npos) {
        std::string canonical;
        if (CanonicalPath(name, canonical))
            found = orvella::detail::FindLibrary(
                [&](const std::string& path) { return path == canonical; });
    } else {
        found = orvella::detail::FindLibrary(
            [&](const std::string& path) { return strcasecmp(FileName(path).c_str(), name) == 0; });
    }
    if (found == nullptr)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}
