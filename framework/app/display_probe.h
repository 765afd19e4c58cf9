// Whether a display server answers, checked before Qt picks its platform:
// Qt's X11 platform aborts when the display named in DISPLAY is gone.
#pragma once

bool IsDisplayReachable();
