// Filling the area around a point with the selected brush, on contexts
// whose pixels can be read.
#pragma once

#include "platform/gdi/gdi_types.h"

// FLOODFILLBORDER fills out to pixels of color; FLOODFILLSURFACE fills the
// pixels of color that touch the point.
inline constexpr UINT FLOODFILLBORDER = 0;
inline constexpr UINT FLOODFILLSURFACE = 1;

// FALSE when the point lies outside the clip or the surface, when its own
// pixel stops the fill, or when the context has no pixels to read.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
