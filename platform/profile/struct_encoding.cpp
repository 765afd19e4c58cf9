#include "platform/profile/struct_encoding.h"

#include "platform/profile/profile_numbers.h"

#include <cstdint>

namespace orvella::ini {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// The byte at text[2 * index], or -1 when its digits are not hexadecimal.
int ByteAt(std::string_view text, std::size_t index) {
    int high = HexDigitValue(text[2 * index]);
    int low = HexDigitValue(text[2 * index + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendByte(std::string& out, std::uint8_t b) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
}

} // namespace

std::string EncodeStruct(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::string out;
    out.reserve(2 * size + 2);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        AppendByte(out, bytes[i]);
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
    AppendByte(out, sum);
    return out;
}

bool DecodeStruct(std::string_view text, void* out, std::size_t size) {
    if (text.size() / 2 != size + 1 || text.size() % 2 != 0)
        return false;
    // Check everything first, so a damaged value leaves out untouched.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        int b = ByteAt(text, i);
        if (b < 0)
            return false;
        sum = static_cast<std::uint8_t>(sum + b);
    }
    if (ByteAt(text, size) != sum)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(ByteAt(text, i));
    return true;
}

} // namespace orvella::ini
