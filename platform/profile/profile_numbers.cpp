/*
 * Reads a number from the front of a value, stopping at the first character that is no digit of
 * its base: "12abc" gives 12, since a counts 10 and is not below base 10.
 */
#include "platform/profile/profile_numbers.h"

#include "platform/kernel/hex.h"

namespace orvella::ini {

UINT ParseProfileInt(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    UINT base = 10;
    if (value.size() - i >= 2 && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    UINT result = 0;
    for (; i < value.size(); ++i) {
        int digit = HexDigitValue(value[i]);
        if (digit < 0 || static_cast<UINT>(digit) >= base)
            break;
        result = result * base + static_cast<UINT>(digit);
    }
    // Unsigned negation: "-1" gives 4294967295, the bits of int -1.
    return negative ? 0u - result : result;
}

} // namespace orvella::ini
