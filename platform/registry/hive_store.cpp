#include "platform/registry/hive_store.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/kernel/unique_fd.h"
#include "platform/registry/hive_format.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella {
namespace {

LONG LastErrno() {
    return static_cast<LONG>(ErrorFromErrno(errno));
}

// Reads the whole file; false with errno set. A missing file reads as empty.
bool ReadWhole(const std::string& path, std::string* text) {
    text->clear();
    UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT;
    char buf[65536];
    for (;;) {
        ssize_t n = read(file.get(), buf, sizeof buf);
        if (n > 0)
            text->append(buf, static_cast<size_t>(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes a new file beside the hive and renames it over the old one.
LONG Store(const std::string& path, const RegNode& root) {
    std::string temp = path + ".XXXXXX";
    UniqueFd file(mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0)
        return LastErrno();
    struct stat old {};
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (fchmod(file.get(), mode) != 0 || !WriteWhole(file.get(), SerializeHive(root)) ||
        fsync(file.get()) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        LONG error = LastErrno();
        unlink(temp.c_str());
        return error;
    }
    return ERROR_SUCCESS;
}

} // namespace

std::string HivePath(Hive hive) {
    return hive == Hive::LocalMachine ? SystemRootDir() + "/registry/HKLM.reg"
                                      : UserConfigDir() + "/registry/HKCU.reg";
}

LONG LoadHive(Hive hive, RegNode* root) {
    std::string text;
    if (!ReadWhole(HivePath(hive), &text))
        return LastErrno();
    if (!ParseHive(text, root))
        return ERROR_BADDB;
    if (hive == Hive::CurrentUser)
        AddUserDefaults(*root);
    return ERROR_SUCCESS;
}

LONG UpdateHive(Hive hive, const HiveChange& change) {
    std::string path = HivePath(hive);
    if (!MakeDirectories(path.substr(0, path.rfind('/'))))
        return LastErrno();
    UniqueFd lock(open((path.substr(0, path.size() - 4) + ".lock").c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0)
        return LastErrno();
    while (flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return LastErrno();
    RegNode root;
    LONG result = LoadHive(hive, &root);
    bool modified = false;
    if (result == ERROR_SUCCESS)
        result = change(root, modified);
    if (result == ERROR_SUCCESS && modified)
        result = Store(path, root);
    return result; // the lock goes with its descriptor
}

} // namespace orvella
