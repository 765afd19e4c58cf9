// Any bytes as the desktop's user-dirs.dirs: the documents folder is then
// still an absolute path without a trailing slash.
#include "fuzz/spool_split/run_folder.h"
#include "platform/kernel/locations.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string& ConfigDir() {
    static const RunFolder home("fuzz-user-dirs", ".config");
    static const std::string config = [] {
        unsetenv("ORVELLA_ROOT");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("HOME", home.path.c_str(), 1);
        return home.path + "/.config";
    }();
    return config;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(ConfigDir() + "/user-dirs.dirs", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string dir = orvella::DocumentsDir();
    if (dir.empty() || dir[0] != '/' || (dir.size() > 1 && dir.back() == '/'))
        std::abort();
    return 0;
}
