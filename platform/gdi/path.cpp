/*
 * Keeps the path of a device context through its life. BeginPath opens it, EndPath turns it from
 * open to closed, and filling, stroking, clipping or making a region uses it up, while FlattenPath
 * and WidenPath rewrite it and leave it closed. The outline is held in device pixels in the
 * context's path member, whose two flags decide which calls are allowed. On a recording context,
 * the calls other than PathToRegion also write a metafile record here.
 */
#include "platform/gdi/path.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/region.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QPainterPathStroker>

using namespace orvella::gdi;

namespace {

BOOL NoPath() {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
}

// A context with a path that was ended and not yet used.
std::shared_ptr<DeviceContext> WithClosedPath(HDC hdc) {
    // A null result means either an unknown handle or no closed path; the error code is set here
    // just for the second case.
    auto dc = FindDC(hdc);
    if (dc && !dc->path.closed) {
        NoPath();
        return nullptr;
    }
    return dc;
}

BOOL Use(HDC hdc, DWORD record, bool fill, bool stroke) {
    auto dc = WithClosedPath(hdc);
    if (!dc)
        return FALSE;
    // Works on a copy because the context's path is emptied before painting. A second FillPath
    // without a new path therefore fails in WithClosedPath.
    QPainterPath device = dc->path.device;
    device.setFillRule(dc->state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (dc->recorder) {
        QRectF box = device.boundingRect();
        dc->recorder->Rect(record, RECTL{Saturate(box.left()), Saturate(box.top()),
                                         Saturate(box.right()), Saturate(box.bottom())});
        dc->recorder->AddBounds(box);
    }
    dc->path = Path{};
    PaintDevicePath(*dc, device, fill, stroke);
    return TRUE;
}

QRegion RegionOf(const DeviceContext& dc, const QPainterPath& device) {
    Qt::FillRule rule = dc.state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // Only what lies on the surface becomes region: far coordinates would
    // make a huge one.
    QPainterPath surface;
    surface.addRect(QRectF(QPointF(-2, -2), QSizeF(dc.DeviceSize()) + QSizeF(4, 4)));
    // toPolygon rounds to whole pixels, so the shift of 0.484375 makes it round up with a
    // tolerance of 1/64. An edge at 10.25 becomes 10.734 and lands on 11, while 10.01 becomes
    // 10.494 and stays on 10, so tiny errors of the transform do not move an edge.
    QPainterPath shifted = device.translated(0.5 - 1.0 / 64, 0.5 - 1.0 / 64).intersected(surface);
    QRegion region;
    // Under the alternate rule the polygons are combined by exclusive or, so a square inside
    // another leaves a ring; under the winding rule they are united.
    for (const QPolygonF& polygon : shifted.toSubpathPolygons())
        region = rule == Qt::WindingFill ? region | QRegion(polygon.toPolygon(), rule)
                                         : region ^ QRegion(polygon.toPolygon(), rule);
    return region;
}

} // namespace

BOOL BeginPath(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Simple(EMR_BEGINPATH);
    // Drops any earlier path, whether it was still open or already closed.
    dc->path = Path{};
    dc->path.open = true;
    // The path starts at the current position.
    dc->path.device.moveTo(dc->ToDevice().map(dc->state.position));
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path.open)
        return NoPath();
    if (dc->recorder)
        dc->recorder->Simple(EMR_ENDPATH);
    dc->path.open = false;
    dc->path.closed = true;
    return TRUE;
}

// Succeeds in any path state, even when there is no path to drop.
BOOL AbortPath(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Simple(EMR_ABORTPATH);
    dc->path = Path{};
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path.open)
        return NoPath();
    if (dc->recorder)
        dc->recorder->Simple(EMR_CLOSEFIGURE);
    dc->path.device.closeSubpath();
    return TRUE;
}

BOOL FillPath(HDC hdc) {
    return Use(hdc, EMR_FILLPATH, true, false);
}
BOOL StrokePath(HDC hdc) {
    return Use(hdc, EMR_STROKEPATH, false, true);
}
BOOL StrokeAndFillPath(HDC hdc) {
    return Use(hdc, EMR_STROKEANDFILLPATH, true, true);
}

BOOL FlattenPath(HDC hdc) {
    auto dc = WithClosedPath(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Simple(EMR_FLATTENPATH);
    // toSubpathPolygons replaces curves by short lines. The new path's own fill rule does not
    // matter, as Use and RegionOf take the rule from the context.
    QPainterPath flat;
    for (const QPolygonF& polygon : dc->path.device.toSubpathPolygons())
        flat.addPolygon(polygon);
    dc->path.device = flat;
    return TRUE;
}

BOOL WidenPath(HDC hdc) {
    auto dc = WithClosedPath(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Simple(EMR_WIDENPATH);
    QPainterPathStroker stroker;
    stroker.setWidth(DevicePenWidth(*dc, *dc->state.pen));
    stroker.setMiterLimit(dc->state.miterLimit);
    // The width is in device pixels because the path is. simplified merges overlapping parts of
    // the stroke, which would otherwise turn into holes under the alternate rule.
    dc->path.device = stroker.createStroke(dc->path.device).simplified();
    return TRUE;
}

BOOL SelectClipPath(HDC hdc, int mode) {
    auto dc = WithClosedPath(hdc);
    if (!dc)
        return FALSE;
    // The check relies on the RGN_ modes being consecutive from RGN_AND to RGN_COPY. A bad mode
    // leaves the path closed and still usable.
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QRegion region = RegionOf(*dc, dc->path.device);
    dc->path = Path{};
    // The path is already in device pixels: no playback placement again.
    QTransform base = dc->state.base;
    dc->state.base.reset();
    int kind = CombineClip(hdc, &region, mode);
    dc->state.base = base;
    if (dc->recorder)
        dc->recorder->Dword(EMR_SELECTCLIPPATH, static_cast<DWORD>(mode));
    return kind != ERROR;
}

HRGN PathToRegion(HDC hdc) {
    auto dc = WithClosedPath(hdc);
    if (!dc)
        return nullptr;
    QRegion region = RegionOf(*dc, dc->path.device);
    dc->path = Path{};
    return CreateRegionFrom(region);
}
