/*
 * Walks a text character by character to check it, and moves a cut back to the nearest character
 * boundary.
 */
#include "platform/resources/utf8.h"

#include <cstdint>

namespace orvella {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the sequence starting at text[i], or 0 when it is malformed.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    std::uint32_t minimum;
    std::uint32_t code;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // i lies inside the text, so the subtraction cannot wrap. A sequence cut off by the end of the
    // text is malformed.
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c))
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // The bytes C1 81 decode to 0x41, below the two-byte minimum of 0x80, so this overlong form is
    // refused. E2 82 AC gives 0x20AC, which is above 0x800 and passes.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t max) {
    if (max >= text.size())
        return text.size();
    // With the bytes 61 E2 82 AC and max 3, the cut moves back from 3 over two continuation bytes
    // to 1, keeping just the first character.
    std::size_t length = max;
    // The first byte left out must start a character, or the cut splits one.
    while (length > 0 && IsContinuation(static_cast<unsigned char>(text[length])))
        --length;
    return length;
}

} // namespace orvella
