// The pixel size a page is drawn at, from its frame and the export options.
#pragma once

#include "platform/gdi/gdi_types.h"

namespace orvella::raster {

// Hundredths of a millimetre per pixel of the desktop screen.
struct ScreenScale {
    double x = 0;
    double y = 0;
};

struct PageSizeRequest {
    float xdpi = 0; // both above 0: dots per inch; else screen pixels
    float ydpi = 0;
    bool specifyWidthHeight = false;
    int width = 0; // below 1: derived from the other side
    int height = 0;
};

// The drawing rectangle (0, 0, w, h); w or h is 0 or less when the frame
// gives no size (an empty or inverted frame, a size beyond int).
RECT PageRect(const RECTL& frame, const ScreenScale& screen, const PageSizeRequest& request);

} // namespace orvella::raster
