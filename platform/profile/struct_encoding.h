// The text form of a profile structure: two upper-case hexadecimal digits
// per byte, in memory order, then two for the low 8 bits of the bytes' sum.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvella::ini {

std::string EncodeStruct(const void* data, std::size_t size);

// Fills out only when text has exactly the length for size bytes, only
// hexadecimal digits (either case) and the right checksum.
bool DecodeStruct(std::string_view text, void* out, std::size_t size);

} // namespace orvella::ini
