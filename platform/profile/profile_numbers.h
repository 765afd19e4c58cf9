// Numbers in profile values.
#pragma once

#include "platform/base/wintypes.h"

#include <string_view>

namespace orvella::ini {

// An optional sign, then decimal digits or "0x" and hexadecimal digits, up
// to the first other character; no digits give 0, an overflow wraps.
UINT ParseProfileInt(std::string_view value);

} // namespace orvella::ini
