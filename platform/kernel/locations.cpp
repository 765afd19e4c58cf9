#include "platform/kernel/locations.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

std::string Home() {
    std::string home = Env("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

// Below ORVELLA_ROOT when it is set, else the XDG variable or its default.
std::string Place(const char* rootRelative, const char* xdgVar, const char* homeDefault,
                  const char* suffix) {
    std::string root = Env("ORVELLA_ROOT");
    if (!root.empty())
        return root + "/" + rootRelative;
    std::string base = xdgVar ? Env(xdgVar) : std::string();
    if (base.empty())
        base = Home() + "/" + homeDefault;
    return base + suffix;
}

} // namespace

std::string SystemRootDir() {
    return Place("system", "XDG_DATA_HOME", ".local/share", "/orvella/system");
}

std::string UserConfigDir() {
    return Place("config", "XDG_CONFIG_HOME", ".config", "/orvella");
}

std::string UserStateDir() {
    return Place("state", "XDG_STATE_HOME", ".local/state", "/orvella");
}

std::string DocumentsDir() {
    std::string root = Env("ORVELLA_ROOT");
    if (!root.empty())
        return root + "/Documents";
    // As xdg-user-dir reads it: user-dirs.dirs wins over the environment, and
    // the home folder stands in when neither names one. The file's values are
    // "$HOME/..." or absolute, in double quotes, with backslash escapes.
    std::string dir = Env("XDG_DOCUMENTS_DIR");
    std::string config = Env("XDG_CONFIG_HOME");
    std::ifstream dirs((config.empty() ? Home() + "/.config" : config) + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0)
            continue;
        std::string value;
        for (i += key.size(); i < line.size() && line[i] != '"'; ++i)
            value += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = Home() + value.substr(5);
        if (i < line.size() && !value.empty() && value[0] == '/')
            dir = value; // a later line wins, as when the shell reads the file
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir.empty() ? Home() : dir;
}

namespace {

// A folder of the user's own, mode 0700; "" when it cannot be made or
// belongs to someone else.
std::string PrivateFolder(const std::string& dir) {
    if (!MakeDirectories(dir, true))
        return {};
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0)
        return {};
    return dir;
}

std::string SharedTempBase() {
    for (const char* name : {"TMP", "TMPDIR"}) {
        std::string v = Env(name);
        if (!v.empty())
            return v;
    }
    return "/tmp";
}

} // namespace

std::string TempDir() {
    for (const char* name : {"TMP", "TMPDIR"}) {
        std::string v = Env(name);
        if (!v.empty())
            return v;
    }
    std::string root = Env("ORVELLA_ROOT");
    if (!root.empty())
        return PrivateFolder(root + "/tmp");
    // The viewer clears *.emf and *.spl from its temporary folder, so it
    // must be the user's own, as a Windows user's temporary folder is.
    std::string dir = PrivateFolder("/tmp/orvella-temp-" + std::to_string(getuid()));
    return dir.empty() ? PrivateFolder(UserStateDir() + "/tmp") : dir;
}

std::string SessionDir() {
    std::string root = Env("ORVELLA_ROOT");
    if (!root.empty())
        return PrivateFolder(root + "/session");
    // Named objects must not be shared with, or planted by, another user.
    std::string runtime = Env("XDG_RUNTIME_DIR");
    return PrivateFolder(runtime.empty() ? SharedTempBase() + "/orvella-" + std::to_string(getuid())
                                         : runtime + "/orvella");
}

bool MakeDirectories(const std::string& path, bool privateMode) {
    if (path.empty())
        return false;
    mode_t mode = privateMode ? 0700 : 0777;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace orvella
