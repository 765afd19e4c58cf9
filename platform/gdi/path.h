// Paths: drawing calls between BeginPath and EndPath add their outlines (in
// device pixels) instead of drawing; the path is then filled, stroked or
// made the clip.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <QPainterPath>

BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
BOOL FillPath(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
BOOL FlattenPath(HDC hdc);
// Replaces the path by the outline its stroke with the current pen covers.
BOOL WidenPath(HDC hdc);
BOOL SelectClipPath(HDC hdc, int mode);
HRGN PathToRegion(HDC hdc);

namespace orvella::gdi {

struct Path {
    bool open = false;   // between BeginPath and EndPath
    bool closed = false; // ended and not yet used
    QPainterPath device;
};

} // namespace orvella::gdi
