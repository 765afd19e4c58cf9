// Any bytes as another process's window record: the reader refuses or gives
// a record naming an endpoint, and that record written out reads back alike.
#include "fuzz/spool_split/run_folder.h"
#include "platform/user/window_records.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The handle value also names the file: 0x10001 is 65537 in decimal, so the bytes go to 65537.win.
constexpr std::uint64_t kWindow = 0x10001;

const std::string& Dir() {
    static const RunFolder root("fuzz-window");
    // The variable must be set before WindowsDir() is asked, and root is declared first so that
    // its folder already exists. Both statics are set up once and serve every later input.
    static const std::string dir = [] {
        setenv("ORVELLA_ROOT", root.path.c_str(), 1);
        return orvella::user::WindowsDir();
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvella::user;
    const std::string& dir = Dir();
    if (dir.empty())
        std::abort();
    {
        // The inner scope closes the stream, so the bytes are on disk before ReadWindowRecord
        // opens the file.
        std::ofstream out(dir + "/" + std::to_string(kWindow) + ".win",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::optional<WindowRecord> record = ReadWindowRecord(kWindow);
    if (!record)
        return 0;
    if (record->endpoint == 0 || !WriteWindowRecord(dir, kWindow, *record))
        std::abort();
    // The rewritten record went to the same handle, so this read sees WriteWindowRecord's output
    // and not the fuzz input.
    std::optional<WindowRecord> again = ReadWindowRecord(kWindow);
    if (!again || again->processId != record->processId || again->threadId != record->threadId ||
        again->endpoint != record->endpoint || again->title != record->title)
        std::abort();
    return 0;
}
