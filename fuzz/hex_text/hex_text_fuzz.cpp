// Any text through the hexadecimal and percent decoders: what they accept
// writes back to the same text, up to the case of its digits.
#include "platform/kernel/hex.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool Escaped(std::uint8_t c) {
    return c <= ' ' || c == 0x7F;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvella;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::uint8_t> bytes{1, 2, 3};
    if (DecodeHex(text, bytes)) {
        std::string back;
        AppendHex(back, bytes.data(), bytes.size(), HexLetters::Lower);
        if (back != Lower(text))
            std::abort();
    } else if (bytes != std::vector<std::uint8_t>{1, 2, 3}) {
        std::abort(); // a refusal leaves the bytes alone
    }

    std::string plain;
    if (PercentUnescape(text, plain)) {
        // What it gives, escaped again, reads back the same.
        std::string back;
        AppendPercentEscaped(back, plain, Escaped, HexLetters::Upper);
        std::string again;
        if (!PercentUnescape(back, again) || again != plain)
            std::abort();
    }
    return 0;
}
