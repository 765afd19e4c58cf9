// One page drawn into one cell of a composed sheet.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

// Scales the page to fit the cell, keeping its shape, centres it and plays
// its records onto the sheet's context. Bitmaps and text are drawn again as
// plain calls; text keeps the font, colour and alignment the page selected
// but not its spacing or clipping.
void PlayPageInCell(HDC sheet, HENHMETAFILE page, const RECT& cell);
