// SplitSpoolFile over any bytes as a spool file: it must refuse or split,
// never read past the file or crash.
#include "fuzz/spool_split/run_folder.h"
#include "platform/user/message_box_recorder.h"
#include "viewer/spool/spool_reader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& Folder() {
    static const RunFolder folder("fuzz-split", "work");
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvella::MessageBoxRecorder quiet;
    const std::string spool = Folder() + "/00001.SPL";
    {
        std::ofstream out(spool, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> pages;
    SplitSpoolFile(spool, Folder() + "/work", pages);
    std::error_code ec;
    for (const std::string& page : pages)
        std::filesystem::remove(page, ec);
    std::filesystem::remove(spool, ec);
    return 0;
}
