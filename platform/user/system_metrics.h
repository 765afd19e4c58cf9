// The screen's size and the system's colours, as windows are laid out and
// painted with them: the primary screen and the palette of a GUI process;
// without one, a virtual 1920 x 1080 screen and Qt's default palette, so
// the answers do not depend on a display.
#pragma once

#include "platform/gdi/gdi_types.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

inline constexpr int COLOR_BTNSHADOW = 16;

// 0 for an index not listed above.
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
