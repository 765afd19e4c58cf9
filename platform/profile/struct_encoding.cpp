/*
 * Turns raw bytes into hexadecimal text with a one-byte checksum and back; the sum wraps at 256 on
 * both sides. The bytes 01 and FF add up to hexadecimal 100, so they are stored as 01FF00.
 */
#include "platform/profile/struct_encoding.h"

#include "platform/kernel/hex.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvella::ini {

std::string EncodeStruct(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::string out;
    AppendHex(out, data, size);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    AppendHexByte(out, sum);
    return out;
}

bool DecodeStruct(std::string_view text, void* out, std::size_t size) {
    // Check everything first, so a damaged value leaves out untouched.
    std::vector<std::uint8_t> bytes;
    // One byte more than size, for the checksum; size 0 is stored as "00".
    if (!DecodeHex(text, bytes) || bytes.size() != size + 1)
        return false;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    if (bytes[size] != sum)
        return false;
    if (size > 0)
        std::memcpy(out, bytes.data(), size);
    return true;
}

} // namespace orvella::ini
