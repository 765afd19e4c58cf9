// ReadShadowFile over any bytes as a shadow file: the outputs are set only
// on success, and then to values the viewer knows.
#include "fuzz/spool_split/run_folder.h"
#include "viewer/spool/spool_reader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& Folder() {
    static const RunFolder folder("fuzz-shd");
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(Folder() + "/00001.SHD", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int reverse = -1, perSheet = -1;
    BOOL ok = ReadShadowFile(Folder() + "/00001.SPL", &reverse, &perSheet);
    bool known = perSheet == 0 || perSheet == 1 || perSheet == 2 || perSheet == 4 ||
                 perSheet == 6 || perSheet == 9 || perSheet == 16;
    if (ok ? (reverse < 0 || reverse > 1 || !known) : (reverse != -1 || perSheet != -1))
        std::abort();
    return 0;
}
