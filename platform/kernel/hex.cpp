/*
 * Converts bytes to hexadecimal text and back, as plain digit pairs or as percent escapes. Both
 * decoders rest on HexPairValue, which reports a bad digit as -1, and both encoders write their
 * digits through AppendHexByte. The encoders append to out, so a line can be built from several
 * pieces, while a decoder that succeeds replaces what its output held.
 */
#include "platform/kernel/hex.h"

namespace orvella {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int HexPairValue(char high, char low) {
    int h = HexDigitValue(high);
    int l = HexDigitValue(low);
    // Without the sign check, '1' followed by a bad digit would give 1 * 16 - 1 = 15, which looks
    // like a valid byte.
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

void AppendHexByte(std::string& out, std::uint8_t byte, HexLetters letters) {
    const char* digits = letters == HexLetters::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

void AppendHex(std::string& out, const void* bytes, std::size_t size, HexLetters letters) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    out.reserve(out.size() + 2 * size);
    for (std::size_t i = 0; i < size; ++i)
        AppendHexByte(out, b[i], letters);
}

bool DecodeHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2 != 0)
        return false;
    // Decoding into a local vector leaves bytes as it was when a bad pair turns up midway.
    std::vector<std::uint8_t> decoded;
    decoded.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int b = HexPairValue(text[i], text[i + 1]);
        if (b < 0)
            return false;
        decoded.push_back(static_cast<std::uint8_t>(b));
    }
    bytes = std::move(decoded);
    return true;
}

void AppendPercentEscaped(std::string& out, std::string_view bytes, bool (*escaped)(std::uint8_t),
                          HexLetters letters) {
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        if (escaped(b) || c == '%') {
            out += '%';
            AppendHexByte(out, b, letters);
        } else {
            out += c;
        }
    }
}

bool PercentUnescape(std::string_view text, std::string& out) {
    // Because out is emptied first, text must not be a view into it. On failure out keeps the part
    // decoded so far.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: for "%41" the last index 2 is below the size 3, while "%4"
        // fails.
        int b = i + 2 < text.size() ? HexPairValue(text[i + 1], text[i + 2]) : -1;
        if (b < 0)
            return false;
        out += static_cast<char>(b);
        i += 2;
    }
    return true;
}

} // namespace orvella
