/*
 * Implements the GDI line, shape, rectangle and pixel calls on top of Qt painter paths. A typical
 * shape call looks up its context, checks its arguments, passes the call to the metafile recorder
 * if there is one, and builds an outline in logical units. Output maps that outline and either
 * adds it to the open path or paints it; OutputFromPosition does the same for calls that continue
 * from the current position, and moves that position. Boxes are snapped to pixels first and go
 * through OutputBox. Single pixels bypass paths and access the surface image directly.
 */
#include "platform/gdi/drawing.h"

#include "platform/gdi/bitblt.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <cmath>
#include <numbers>

using namespace orvella::gdi;

namespace {

// FALSE is 0, so the calls that return int can use this too.
BOOL Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

QPointF Pt(const POINT& p) {
    return QPointF(p.x, p.y);
}

// Sends a logical outline to the open path or to the surface.
void Output(DeviceContext& dc, const QPainterPath& logical, bool fill, bool stroke) {
    // Points are mapped before they enter an open path, so a later change of transform does not
    // move what is already there.
    QPainterPath device = dc.ToDevice().map(logical);
    device.setFillRule(dc.state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // While a path is open nothing is painted, and the fill and stroke wishes are dropped; just
    // the outline is kept.
    if (dc.path.open) {
        dc.path.device.addPath(device);
        return;
    }
    if (dc.recorder)
        dc.recorder->AddBounds(device.boundingRect());
    PaintDevicePath(dc, device, fill, stroke);
}

// Continues the current figure of the open path, or strokes from the
// current position; the position moves to the end.
void OutputFromPosition(DeviceContext& dc, const QPainterPath& logicalTail) {
    if (dc.path.open) {
        QTransform t = dc.ToDevice();
        // An empty path has no figure to continue, so one is begun at the current position.
        if (dc.path.device.elementCount() == 0)
            dc.path.device.moveTo(t.map(dc.state.position));
        QPainterPath tail = t.map(logicalTail);
        // The tail starts at the current position; join it to the figure.
        for (int i = 1; i < tail.elementCount(); ++i) {
            const QPainterPath::Element& e = tail.elementAt(i);
            // Qt stores a cubic as three elements, the first control point followed by two data
            // elements. All three are read here, and the index skips the extra two.
            if (e.type == QPainterPath::CurveToElement) {
                const auto& c2 = tail.elementAt(i + 1);
                const auto& end = tail.elementAt(i + 2);
                dc.path.device.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y),
                                       QPointF(end.x, end.y));
                i += 2;
            } else if (e.type == QPainterPath::MoveToElement) {
                dc.path.device.moveTo(e.x, e.y);
            } else {
                dc.path.device.lineTo(e.x, e.y);
            }
        }
    } else {
        Output(dc, logicalTail, false, true);
    }
    // Taken from the logical tail, because the position is kept in logical units while the path
    // holds device points. An empty tail leaves it alone.
    if (logicalTail.elementCount())
        dc.state.position = logicalTail.currentPosition();
}

// The box of a shape in device pixels without its right and bottom edges
// when the transform keeps axes; the plain logical box otherwise.
struct Box {
    QRectF rect;
    // True when rect is already in device pixels and must not be mapped again.
    bool device;
};
// With an identity transform, 10 to 20 becomes a box from 10 to 19: the far edge is excluded, and
// an outline through pixel centres then covers pixels 10 to 19. Swapped corners are put in order
// first. Under rotation or shear the box cannot be snapped and stays logical.
Box ShapeBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
    QRectF logical = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    QTransform t = dc.ToDevice();
    if (t.type() > QTransform::TxScale)
        return {logical, false};
    QRectF d = t.mapRect(logical);
    QRectF snapped(QPointF(std::round(d.left()), std::round(d.top())),
                   QPointF(std::round(d.right()) - 1, std::round(d.bottom()) - 1));
    return {snapped, true};
}

// A snapped box skips the mapping that Output would apply, but still follows its order: open path
// first, then recorder bounds, then painting.
void OutputBox(DeviceContext& dc, const Box& box, const QPainterPath& shape) {
    if (!box.device) {
        Output(dc, shape, true, true);
        return;
    }
    QPainterPath device = shape;
    if (dc.path.open) {
        dc.path.device.addPath(device);
        return;
    }
    if (dc.recorder)
        dc.recorder->AddBounds(device.boundingRect());
    PaintDevicePath(dc, device, true, true);
}

// The angle, in Qt's degrees, of the ellipse's point on the ray through p.
double EllipseAngle(const QRectF& box, QPointF p) {
    QPointF c = box.center();
    double rx = box.width() / 2, ry = box.height() / 2;
    // Guards the divisions below against a flat box.
    if (rx <= 0 || ry <= 0)
        return 0;
    // The y difference is negated because y grows downwards while Qt's angles run
    // counterclockwise.
    double phi = std::atan2(-(p.y() - c.y()), p.x() - c.x());
    // Qt counts angles on the ellipse as if it were a stretched circle, so the ray's own angle has
    // to be converted. With radii 20 and 10, a ray at 45 degrees gives 63.4. Using atan2 keeps the
    // quadrant.
    double t = std::atan2(std::sin(phi) / ry, std::cos(phi) / rx);
    return t * 180 / std::numbers::pi;
}

enum class ArcKind { Open, Chord, Pie };

// Start and sweep of an arc drawn in the context's arc direction as seen on
// the device.
void ArcAngles(const DeviceContext& dc, const QRectF& box, QPointF start, QPointF end,
               double& startAngle, double& sweep) {
    startAngle = EllipseAngle(box, start);
    double endAngle = EllipseAngle(box, end);
    // Both angles lie within 180 degrees of zero, so adding 720 makes the difference positive
    // before fmod. From 90 to 0 this gives 270 counterclockwise, which is a clockwise sweep of
    // -90.
    double ccw = std::fmod(endAngle - startAngle + 720.0, 360.0);
    // Start and end on the same ray mean the whole ellipse, not an empty arc.
    if (ccw == 0)
        ccw = 360;
    // A mirroring transform turns clockwise in logical units into counterclockwise on the device,
    // so the direction is swapped to look right after mapping.
    bool flipped = dc.ToDevice().determinant() < 0;
    bool clockwise = (dc.state.arcDirection == AD_CLOCKWISE) != flipped;
    sweep = clockwise ? ccw - 360 : ccw;
    // The clockwise form of the full ellipse: 360 - 360 gave zero above.
    if (sweep == 0)
        sweep = -360;
}

// Shared by the four arc calls. The record is made before the box is checked, so an arc with an
// empty box is still recorded, though it draws nothing and leaves the position alone.
BOOL DrawArc(HDC hdc, ArcKind kind, bool moveCurrent, DWORD record, int left, int top, int right,
             int bottom, int xs, int ys, int xe, int ye) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Arc(record, RECTL{left, top, right, bottom}, POINTL{xs, ys}, POINTL{xe, ye});
    QRectF box = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (box.isEmpty())
        return TRUE;
    double start = 0, sweep = 0;
    ArcAngles(*dc, box, QPointF(xs, ys), QPointF(xe, ye), start, sweep);
    QPainterPath shape;
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius and closeSubpath the second.
        shape.moveTo(box.center());
        shape.arcTo(box, start, sweep);
        shape.closeSubpath();
    } else {
        // Starts on the arc itself, so no line leads up to it.
        shape.arcMoveTo(box, start);
        shape.arcTo(box, start, sweep);
        if (kind == ArcKind::Chord)
            shape.closeSubpath();
    }
    if (moveCurrent) {
        QPainterPath tail;
        tail.moveTo(dc->state.position);
        // A scratch path finds where the arc starts; the tail needs that point for the line from
        // the current position.
        QPainterPath probe;
        probe.arcMoveTo(box, start);
        tail.lineTo(probe.currentPosition());
        tail.arcTo(box, start, sweep);
        OutputFromPosition(*dc, tail);
        return TRUE;
    }
    // An open arc has no inside, so it is stroked but not filled.
    Output(*dc, shape, kind != ArcKind::Open, true);
    return TRUE;
}

// A count of zero or less gives an empty path, so points[0] is not read.
QPainterPath PolyPath(const POINT* points, int count, bool close) {
    QPainterPath path;
    if (count <= 0)
        return path;
    path.moveTo(Pt(points[0]));
    for (int i = 1; i < count; ++i)
        path.lineTo(Pt(points[i]));
    if (close)
        path.closeSubpath();
    return path;
}

// Polyline and Polygon: an open or closed figure of at least two points.
BOOL DrawPoly(HDC hdc, const POINT* points, int count, DWORD record, bool closed) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Checked before recording, so a refused call leaves no record.
    if (!points || count < 2)
        return Invalid();
    if (dc->recorder)
        dc->recorder->Points(record, points, static_cast<DWORD>(count));
    Output(*dc, PolyPath(points, count, closed), closed, true);
    return TRUE;
}

COLORREF PixelAt(const Bitmap& surface, QPoint device) {
    // Bottom-up surfaces store the last row first: with height 100, device row 0 is image row 99.
    QPoint p = surface.bottomUp ? QPoint(device.x(), surface.Height() - 1 - device.y()) : device;
    return ColorRefOf(surface.image.pixel(p));
}

bool DevicePixel(const DeviceContext& dc, int x, int y, QPoint& device) {
    QPointF d = dc.ToDevice().map(QPointF(x, y));
    // Adding a half and flooring picks the nearest pixel, with halves going up: 2.5 becomes 3 and
    // -2.5 becomes -2.
    device = QPoint(FloorSat(d.x() + 0.5), FloorSat(d.y() + 0.5));
    Bitmap* surface = dc.Surface();
    if (!surface || !QRect(0, 0, surface->Width(), surface->Height()).contains(device))
        return false;
    std::optional<QRegion> clip = dc.EffectiveClip();
    // Having no clip at all means the whole surface may be touched.
    return !clip || clip->contains(device);
}

} // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Pair(EMR_LINETO, x, y);
    QPainterPath tail;
    tail.moveTo(dc->state.position);
    tail.lineTo(x, y);
    OutputFromPosition(*dc, tail);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    return DrawPoly(hdc, points, count, EMR_POLYLINE, false);
}

// A count of zero succeeds and leaves the position where it is.
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!points)
        return Invalid();
    if (dc->recorder)
        dc->recorder->Points(EMR_POLYLINETO, points, count);
    QPainterPath tail;
    tail.moveTo(dc->state.position);
    for (DWORD i = 0; i < count; ++i)
        tail.lineTo(Pt(points[i]));
    OutputFromPosition(*dc, tail);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    return DrawPoly(hdc, points, count, EMR_POLYGON, true);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!points || !counts || polygons <= 0)
        return Invalid();
    std::vector<DWORD> sizes;
    QPainterPath shape;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        // A bad count anywhere ends the call before anything is recorded or drawn, as both happen
        // after the loop.
        if (counts[i] < 2)
            return Invalid();
        sizes.push_back(static_cast<DWORD>(counts[i]));
        // The figures share one path, so where they overlap the context's fill mode decides. Their
        // points follow one another in a single array.
        shape.addPath(PolyPath(p, counts[i], true));
        p += counts[i];
    }
    if (dc->recorder)
        dc->recorder->PolyPoly(EMR_POLYPOLYGON, points, sizes);
    Output(*dc, shape, true, true);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!points || !counts || polylines == 0)
        return Invalid();
    std::vector<DWORD> sizes(counts, counts + polylines);
    QPainterPath shape;
    const POINT* p = points;
    for (DWORD n : sizes) {
        // The upper bound keeps the cast to int below from turning negative.
        if (n < 2 || n > 0x7FFFFFFF)
            return Invalid();
        shape.addPath(PolyPath(p, static_cast<int>(n), false));
        p += n;
    }
    if (dc->recorder)
        dc->recorder->PolyPoly(EMR_POLYPOLYLINE, points, sizes);
    Output(*dc, shape, false, true);
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Testing for zero first keeps count - 1 from wrapping. One start point plus three for each
    // curve makes 4 points one curve and 7 points two.
    if (!points || count < 1 || (count - 1) % 3 != 0)
        return Invalid();
    if (dc->recorder)
        dc->recorder->Points(EMR_POLYBEZIER, points, count);
    QPainterPath shape;
    shape.moveTo(Pt(points[0]));
    for (DWORD i = 1; i + 2 < count; i += 3)
        shape.cubicTo(Pt(points[i]), Pt(points[i + 1]), Pt(points[i + 2]));
    Output(*dc, shape, false, true);
    return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // The current position serves as the start point, so the count is a plain multiple of three;
    // zero is allowed.
    if (!points || count % 3 != 0)
        return Invalid();
    if (dc->recorder)
        dc->recorder->Points(EMR_POLYBEZIERTO, points, count);
    QPainterPath tail;
    tail.moveTo(dc->state.position);
    for (DWORD i = 0; i + 2 < count; i += 3)
        tail.cubicTo(Pt(points[i]), Pt(points[i + 1]), Pt(points[i + 2]));
    OutputFromPosition(*dc, tail);
    return TRUE;
}

BOOL PolyDraw(HDC hdc, const POINT* points, const BYTE* types, int count) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!points || !types || count < 0)
        return Invalid();
    // Check the whole sequence before anything is drawn.
    for (int i = 0; i < count; ++i) {
        // The close flag can accompany a line or curve type, so it is masked off before types are
        // compared.
        BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_BEZIERTO) {
            if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return Invalid();
            // Curve points come in threes; the index moves to the last of them, and the loop then
            // steps past it.
            i += 2;
        } else if (kind != PT_LINETO && kind != PT_MOVETO) {
            return Invalid();
        }
    }
    if (dc->recorder)
        dc->recorder->PolyDraw(points, types, static_cast<DWORD>(count));
    QPainterPath tail;
    tail.moveTo(dc->state.position);
    for (int i = 0; i < count; ++i) {
        BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            tail.moveTo(Pt(points[i]));
        } else if (kind == PT_LINETO) {
            tail.lineTo(Pt(points[i]));
        } else {
            tail.cubicTo(Pt(points[i]), Pt(points[i + 1]), Pt(points[i + 2]));
            i += 2;
        }
        // After a curve the index stands on its third point, so it is that point's flag that
        // closes the figure.
        if (types[i] & PT_CLOSEFIGURE)
            tail.closeSubpath();
    }
    OutputFromPosition(*dc, tail);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Rect(EMR_RECTANGLE, RECTL{left, top, right, bottom});
    Box box = ShapeBox(*dc, left, top, right, bottom);
    QPainterPath shape;
    shape.addRect(box.rect);
    OutputBox(*dc, box, shape);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->RoundRect(RECTL{left, top, right, bottom}, SIZEL{width, height});
    Box box = ShapeBox(*dc, left, top, right, bottom);
    // The arguments are full corner diameters, hence the halving; a negative size counts as its
    // magnitude.
    double rx = std::abs(double(width)) / 2.0, ry = std::abs(double(height)) / 2.0;
    if (box.device) {
        // The box is in device pixels here, so the radii have to be scaled too: a width of 10 at
        // scale 2 gives a radius of 10, not 5.
        QTransform t = dc->ToDevice();
        rx *= std::abs(t.m11());
        ry *= std::abs(t.m22());
    }
    QPainterPath shape;
    // Radii stop at half the box, at which point the corners of a side meet.
    shape.addRoundedRect(box.rect, std::min(rx, box.rect.width() / 2),
                         std::min(ry, box.rect.height() / 2));
    OutputBox(*dc, box, shape);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->Rect(EMR_ELLIPSE, RECTL{left, top, right, bottom});
    Box box = ShapeBox(*dc, left, top, right, bottom);
    QPainterPath shape;
    shape.addEllipse(box.rect);
    OutputBox(*dc, box, shape);
    return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Open, false, EMR_ARC, l, t, r, b, xs, ys, xe, ye);
}
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Open, true, EMR_ARCTO, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Chord, false, EMR_CHORD, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Pie, false, EMR_PIE, l, t, r, b, xs, ys, xe, ye);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Infinite or undefined angles would spread into the path's coordinates, so they are refused
    // before being recorded.
    if (radius > 0x7FFFFFFF || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return Invalid();
    if (dc->recorder)
        dc->recorder->AngleArc(x, y, radius, startAngle, sweepAngle);
    // Working in double keeps 2 * r from overflowing for large radii.
    double r = radius;
    QRectF box(x - r, y - r, 2 * r, 2 * r);
    QPainterPath tail;
    tail.moveTo(dc->state.position);
    QPainterPath probe;
    // The box is a circle, so the angle can be used as it is, without the conversion in
    // EllipseAngle.
    probe.arcMoveTo(box, startAngle);
    tail.lineTo(probe.currentPosition());
    // Very long sweeps stop at ten turns in either direction; the recorder was given the full
    // value.
    tail.arcTo(box, startAngle, std::clamp<double>(sweepAngle, -3600, 3600));
    OutputFromPosition(*dc, tail);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return Invalid();
    auto b = Find<Brush>(brush);
    if (!b)
        return FALSE;
    return orvella::gdi::PatBltWithBrush(hdc, *rect, b, PATCOPY);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return Invalid();
    auto b = Find<Brush>(brush);
    if (!b)
        return FALSE;
    const RECT& r = *rect;
    // An empty or reversed rectangle has no frame, which counts as success.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Four strips one logical unit thick, inside the rectangle. For 0, 0, 10, 5 the bottom strip
    // spans y 4 to 5 and the right one x 9 to 10. Corners are covered twice, which does no harm
    // with PATCOPY but would with an inverting operation.
    RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                     {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom},
                     {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& e : edges)
        if (!orvella::gdi::PatBltWithBrush(hdc, e, b, PATCOPY))
            return FALSE;
    return TRUE;
}

// Inverting twice restores the pixels, so the same call both shows and removes a highlight.
BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect)
        return Invalid();
    return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                  DSTINVERT);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // Recorded before the pixel is tested, so a point outside the surface or clip still reaches
    // the metafile. Its bounds are one device pixel.
    if (dc->recorder) {
        dc->recorder->Pixel(x, y, color);
        QPointF d = dc->ToDevice().map(QPointF(x, y));
        dc->recorder->AddArea(QRectF(d, QSizeF(1, 1)));
    }
    QPoint device;
    if (!DevicePixel(*dc, x, y, device))
        return dc->recorder ? color : CLR_INVALID;
    Bitmap& surface = *dc->Surface();
    QPoint row = surface.bottomUp ? QPoint(device.x(), surface.Height() - 1 - device.y()) : device;
    QColor c = ColorOf(color);
    if (surface.image.format() == QImage::Format_Mono) {
        // The grey value decides between the two indices: pure red has a grey of 87, so it becomes
        // black.
        bool white = qGray(c.rgb()) >= 128;
        surface.image.setPixel(row, white ? 1 : 0);
        return white ? RGB(255, 255, 255) : 0;
    }
    surface.image.setPixel(row, c.rgb());
    // Read back from the surface, so the caller learns the colour the format could hold; 16-bit
    // surfaces drop low bits. PixelAt flips rows itself and therefore takes the device point, not
    // the row.
    return PixelAt(surface, device);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    QPoint device;
    if (!DevicePixel(*dc, x, y, device))
        return CLR_INVALID;
    return PixelAt(*dc->Surface(), device);
}
