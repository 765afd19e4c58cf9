// orvella_rescompile <strings.txt> <library>: writes the resource library
// of a string table kept as text. The output appears whole or not at all.
#include "components/rescompile/string_source.h"
#include "platform/resources/library_format.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Writes beside the target and renames over it, so a failed write leaves an existing library as it
// was. Being in the same folder, the temporary file can normally be renamed without a copy.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushed and tested here because the destructor closes the stream without reporting an
        // error; the inner scope ends before the rename so the file is closed by then.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (!ec)
        return true;
    // Passing ec keeps a failed removal from throwing.
    std::filesystem::remove(temporary, ec);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <strings.txt> <library>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();

    orvella::StringTable table;
    std::string error;
    if (!orvella::ParseStringSource(source.str(), table, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string image = orvella::EncodeResourceLibrary(table);
    // An empty image counts as a failure and is never written over the target.
    if (image.empty() || !WriteAtomically(argv[2], image)) {
        std::fprintf(stderr, "%s: cannot write the library\n", argv[2]);
        return 1;
    }
    return 0;
}
