// A page that uses much of the drawing layer at once: text of several
// faces and sizes (small, large and rotated), pictures stretched from DIB
// bits, raster operations on what is already drawn, paths, hatches and
// clipping. Drawn in logical units on a page of size x size.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <string>

namespace orvella::test {

void DrawBusyPage(HDC dc, int size);

// The page recorded into a metafile file at path, with a frame of size x
// size desktop pixels. False when it could not be written.
bool WriteBusyPage(const std::string& path, int size);

} // namespace orvella::test
