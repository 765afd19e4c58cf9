// Any bytes as a driver's description file, read from a folder that holds it
// and a shared file it may include (itself too). The reader refuses or gives
// entries; the same bytes in memory, where includes are refused, parse alike
// when they include nothing.
#include "fuzz/spool_split/run_folder.h"
#include "platform/spooler/gpd_reader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const std::string& Folder() {
    static const RunFolder folder("fuzz-gpd", "3");
    static const bool shared = [] {
        std::ofstream(folder.path + "/3/SHARED.GPD") << "*Macros: M { Res: PAIR(300, 300) }\n"
                                                        "*Feature: Shared { *Name: \"=Res\" }\n";
        return true;
    }();
    (void)shared;
    return folder.path;
}

void Walk(const orvella::spool::GpdEntry& entry) {
    long first = 0, second = 0;
    orvella::spool::ParseGpdPair(entry.value, first, second);
    orvella::spool::GpdUnquote(entry.value);
    for (const orvella::spool::GpdEntry& child : entry.children)
        Walk(child);
}

bool Same(const orvella::spool::GpdEntry& a, const orvella::spool::GpdEntry& b) {
    if (a.keyword != b.keyword || a.value != b.value || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!Same(a.children[i], b.children[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvella::spool;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = Folder() + "/MAIN.GPD";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    GpdEntry fromFile;
    bool fileOk = ReadGpdFile(path, fromFile);
    if (fileOk)
        Walk(fromFile);
    GpdEntry fromText;
    bool textOk = ParseGpdText(text, fromText);
    if (textOk) {
        Walk(fromText);
        if (!fileOk || !Same(fromFile, fromText))
            std::abort();
    }
    return 0;
}
