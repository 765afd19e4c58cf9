// Any bytes given to the hive parser: it never crashes, and whatever it
// accepts is written out in a form that reads back to the same hive.
#include "platform/registry/hive_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvella::RegNode root;
    if (!orvella::ParseHive(std::string_view(reinterpret_cast<const char*>(data), size), &root))
        return 0;
    std::string once = orvella::SerializeHive(root);
    orvella::RegNode again;
    if (!orvella::ParseHive(once, &again) || orvella::SerializeHive(again) != once)
        std::abort();
    return 0;
}
