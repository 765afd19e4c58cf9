#include "platform/spooler/replace_file.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvella::spool {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

BOOL ReplaceFileWhole(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".new";
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    bool ok = fd && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (ok)
        ok = ::close(fd.release()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        SetLastErrorFromErrno();
        ::unlink(temp.c_str());
        return FALSE;
    }
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.get());
    return TRUE;
}

} // namespace orvella::spool
