// The system's simple sounds. Where a beep goes is a sink, so tests can
// count them; the default rings the display's bell.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>

inline constexpr UINT MB_SIMPLE_BEEP = 0xFFFFFFFF;

BOOL MessageBeep(UINT type);

namespace orvella {

using BeepSink = std::function<void(UINT)>;
// Returns the sink it replaces; an empty sink restores the bell.
BeepSink SetBeepSink(BeepSink sink);

} // namespace orvella
