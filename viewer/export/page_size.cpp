/*
 * Works out the page's size in pixels from a frame in hundredths of a millimetre. The scale comes
 * from the requested dpi if both values are positive, otherwise from the screen, and a requested
 * width or height then overrides the result.
 */
#include "viewer/export/page_size.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvella::raster {

namespace {

constexpr double kHimetricPerInch = 2540.0;

// Toward zero; 0 for what no int can hold.
int Truncate(double v) {
    // The range test precedes the cast, which is undefined for values outside int.
    return std::isfinite(v) && v > INT_MIN && v < INT_MAX ? static_cast<int>(v) : 0;
}

// Keeps values within float's range, so an infinite quotient becomes 1e30 and later truncates to
// 0.
float ToFloat(double v) {
    return static_cast<float>(std::clamp(v, -1e30, 1e30));
}

} // namespace

RECT PageRect(const RECTL& frame, const ScreenScale& screen, const PageSizeRequest& request) {
    double xu = screen.x, yu = screen.y;
    if (request.xdpi > 0 && request.ydpi > 0) {
        xu = kHimetricPerInch / request.xdpi;
        yu = kHimetricPerInch / request.ydpi;
    }
    // Widened before subtracting so that extreme edges cannot overflow. A frame 21000 wide at 300
    // dpi gives 2480.31 + 0.5, which truncates to 2480.
    float wf = ToFloat((static_cast<double>(frame.right) - frame.left) / xu + 0.5);
    float hf = ToFloat((static_cast<double>(frame.bottom) - frame.top) / yu + 0.5);
    if (request.specifyWidthHeight) {
        int width = request.width, height = request.height;
        // One given side sets the other by the page's proportions: width 1000 on a 2480 x 3508
        // page gives height 1414.
        if (width >= 1 && height < 1)
            height = Truncate(width * static_cast<double>(hf) / wf);
        else if (width < 1 && height >= 1)
            width = Truncate(height * static_cast<double>(wf) / hf);
        else if (width < 1 && height < 1) {
            width = Truncate(wf);
            height = Truncate(hf);
        }
        wf = static_cast<float>(width);
        hf = static_cast<float>(height);
    }
    return RECT{0, 0, Truncate(wf), Truncate(hf)};
}

} // namespace orvella::raster
