// Any bytes through the resource library parser. A file that parses has
// one layout only, so encoding its table must give the same bytes back.
#include "platform/resources/library_format.h"
#include "platform/resources/utf8.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvella::StringTable table;
    if (!orvella::ParseResourceLibrary(data, size, table))
        return 0;
    const std::string image = orvella::EncodeResourceLibrary(table);
    if (image.size() != size || std::memcmp(image.data(), data, size) != 0)
        std::abort();
    for (const auto& e : table.entries()) {
        const std::size_t cut = orvella::Utf8PrefixLength(e.text, e.text.size() / 2);
        if (!orvella::IsStorableText(e.text) || !orvella::IsValidUtf8(e.text.substr(0, cut)))
            std::abort();
    }
    return 0;
}
