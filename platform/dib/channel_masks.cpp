/*
 * Turns channel masks into a shift and a width, and uses those to check masks and to convert
 * values. ChannelReader prepares its widening table once so that reading a pixel is a lookup,
 * while PackChannel works out the opposite direction on each call.
 */
#include "platform/dib/channel_masks.h"

#include <bit>

namespace orvella::dib {

Channel ChannelOf(DWORD mask) {
    if (mask == 0)
        return {};
    return {mask, std::countr_zero(mask), std::popcount(mask)};
}

bool MasksValid(const ChannelMasks& masks, int bitCount) {
    const std::array<DWORD, 4> all = {masks.red, masks.green, masks.blue, masks.alpha};
    // The shift is done in 64 bits because bitCount may be 32, which would be undefined on a
    // 32-bit value.
    const std::uint64_t room = (std::uint64_t{1} << bitCount) - 1;
    DWORD seen = 0;
    for (DWORD mask : all) {
        const Channel c = ChannelOf(mask);
        // Mask 0x7E0 has shift 5 and 6 bits, and 0x7E0 >> 5 is 63, so it passes; mask 5 has 2 bits
        // but is not 3.
        const bool contiguous = mask == 0 || (mask >> c.shift) == (std::uint64_t{1} << c.bits) - 1;
        if (!contiguous || (mask & seen) != 0 || mask > room)
            return false;
        seen |= mask;
    }
    return (masks.red | masks.green | masks.blue) != 0;
}

ChannelReader::ChannelReader(DWORD mask) : channel_(ChannelOf(mask)) {
    if (channel_.bits == 0 || channel_.bits > 8)
        return;
    const int n = channel_.bits;
    for (int v = 0; v < (1 << n); ++v) {
        int wide = 0;
        // With n = 3 and v = 5 the shifts are 5, 2 and -1, giving 160 | 20 | 2 = 182.
        for (int shift = 8 - n; shift > -n; shift -= n)
            wide |= shift >= 0 ? v << shift : v >> -shift;
        widen_[static_cast<std::size_t>(v)] = static_cast<BYTE>(wide);
    }
}

DWORD PackChannel(int value, const Channel& channel) {
    if (channel.bits == 0)
        return 0;
    std::uint64_t v = 0;
    if (channel.bits <= 8) {
        v = static_cast<std::uint64_t>(value) >> (8 - channel.bits);
    } else {
        // For 10 bits, 0x80 fills 8 bits and its top 2 follow: 512 | 2 = 514.
        int filled = 0;
        for (; filled + 8 <= channel.bits; filled += 8)
            v = (v << 8) | static_cast<std::uint64_t>(value);
        const int rest = channel.bits - filled;
        if (rest > 0)
            v = (v << rest) | (static_cast<std::uint64_t>(value) >> (8 - rest));
    }
    return static_cast<DWORD>(v << channel.shift);
}

} // namespace orvella::dib
