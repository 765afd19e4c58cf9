// Channel masks of 16- and 32-bit pixels: checking them, and widening or
// narrowing channel values between a mask's width and 8 bits.
#pragma once

#include "platform/dib/dib_layout.h"

#include <array>

namespace orvella::dib {

struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;
};

Channel ChannelOf(DWORD mask);

// Contiguous masks that do not overlap and fit in bitCount bits, with at
// least one colour channel.
bool MasksValid(const ChannelMasks& masks, int bitCount);

// Widens a channel to 8 bits by repeating its bits (5-bit 31 gives 255),
// keeping the top 8 bits of wider channels.
class ChannelReader {
  public:
    explicit ChannelReader(DWORD mask);
    int Read(DWORD pixel) const {
        DWORD v = (pixel & channel_.mask) >> channel_.shift;
        return channel_.bits <= 8 ? widen_[v] : static_cast<int>(v >> (channel_.bits - 8));
    }

  private:
    Channel channel_;
    std::array<BYTE, 256> widen_{};
};

// Narrows an 8-bit value to the channel (truncating) or widens it by
// repetition, placed at the channel's position.
DWORD PackChannel(int value, const Channel& channel);

} // namespace orvella::dib
