// How device-context state becomes QPainter pens, brushes and raster modes,
// and the one place where filled and stroked outlines reach the surface.
#pragma once

#include "platform/gdi/device_context.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

namespace orvella::gdi {

QColor ColorOf(COLORREF color);
COLORREF ColorRefOf(QRgb rgb);

// Pen width in device pixels for the context's transform (1 for cosmetic).
double DevicePenWidth(const DeviceContext& dc, const Pen& pen);
bool PenDraws(const Pen& pen);
bool BrushDraws(const Brush& brush);

// A brush as Qt paints it in device pixels, anchored at the brush origin.
QBrush BrushForDevice(const DeviceContext& dc, const Brush& brush);

// Sets the painter's composition for a line raster mode; returns false when
// nothing is to be drawn (R2_NOP). R2_BLACK, R2_WHITE and R2_NOT replace the
// colour the caller passes.
bool ApplyRop2(QPainter& painter, int rop2, QColor& color);

// Fills and strokes an outline given in device pixels with the context's
// brush and pen (either may be skipped), honouring raster mode, background
// mode, fill mode and antialiasing. A stroke is centred on pixel centres.
void PaintDevicePath(DeviceContext& dc, const QPainterPath& device, bool fill, bool stroke);
// Fills an outline in device pixels with one brush.
void FillDevicePath(DeviceContext& dc, const QPainterPath& device, const Brush& brush, int rop2);
// Fills a region given in logical units.
void FillLogicalRegion(DeviceContext& dc, const QRegion& region, const Brush& brush, int rop2);

} // namespace orvella::gdi
