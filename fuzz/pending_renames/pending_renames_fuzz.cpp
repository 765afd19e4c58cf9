// The first byte gives the length of the source to cancel, the bytes after
// it that source and then the list. Cancelling removes whole pairs only, so
// the list never grows and a second pass finds nothing more to remove.
#include "setup/pending_renames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(data[0], size - 1);
    const std::string source(reinterpret_cast<const char*>(data + 1), length);
    const std::vector<BYTE> list(data + 1 + length, data + size);

    std::vector<BYTE> once = list;
    orvella::setup::RemovePendingRenames(once, source);
    if (once.size() > list.size() || (source.empty() && once != list))
        std::abort();
    std::vector<BYTE> twice = once;
    orvella::setup::RemovePendingRenames(twice, source);
    if (twice != once)
        std::abort();
    return 0;
}
