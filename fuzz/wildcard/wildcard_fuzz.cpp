// Pattern and name from one input, split at the first NUL. Besides not
// crashing, the matcher must keep two promises that hold for any name.
#include "platform/kernel/wildcard.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view::size_type split = input.find('\0');
    std::string_view pattern = input.substr(0, split);
    std::string_view name = split == std::string_view::npos ? input : input.substr(split + 1);
    orvella::MatchWildcard(pattern, name);

    if (!orvella::MatchWildcard("*", name))
        std::abort();
    // A name without wildcards matches itself, in any letter case.
    if (name.find_first_of("*?") == std::string_view::npos) {
        std::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (!orvella::MatchWildcard(upper, name))
            std::abort();
    }
    return 0;
}
