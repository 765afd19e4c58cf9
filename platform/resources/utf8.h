// UTF-8 checks for texts that come from files and are cut to buffers.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvella {

// True for well-formed UTF-8: no overlong forms, surrogates or code points
// above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The length of the longest prefix of text that fits in max bytes and does
// not end inside a character. text must be valid UTF-8.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t max);

} // namespace orvella
