// Pages for the page list's tests, recorded with our own metafile recorder,
// and what the tests read back from them.
#pragma once

#include "platform/gdi/gdi.h"

#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace orvella::test {

inline constexpr RECT kA4Portrait{0, 0, 21000, 29700};
inline constexpr RECT kA4Landscape{0, 0, 29700, 21000};

// Records a page at path: frame in hundredths of a millimetre, drawn in the
// device pixels of a printer of dpi. False when it could not be written.
bool RecordPage(const std::string& path, const RECT& frame, int dpi,
                const std::function<void(HDC)>& draw);

// A page that fills a band of its own colour (index picks colour and band)
// and draws a black frame and diagonal, so pages and cells tell apart.
bool RecordMarkedPage(const std::string& path, int index, const RECT& frame = kA4Portrait,
                      int dpi = 300);

// The file rendered on a white width x height canvas.
QImage RenderFile(const std::string& path, int width, int height);
QImage RenderPage(HENHMETAFILE page, int width, int height);

// Mean absolute difference (0-255) of a region of an image and a picture of
// the region's size, after both are smoothed to at most 64 x 64 pixels.
double RegionDifference(const QImage& image, const QRect& region, const QImage& picture);

// Pixels in the region that are not white.
int InkIn(const QImage& image, const QRect& region);

// The frame a metafile's header gives.
RECT FrameOf(const std::string& path);

} // namespace orvella::test
