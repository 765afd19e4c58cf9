/*
 * Builds and combines pixel regions behind GDI region handles, and keeps the clip of a device
 * context as an optional QRegion. The create calls wrap a QRegion in a Region object and hand out
 * its handle; later calls resolve that handle and read or change the object in place. Clip calls
 * bring their input to device pixels, merge it into state.clip and then call ClipChanged, with a
 * missing clip standing for the whole surface. When a recorder is attached, clip changes and
 * region drawing also go to the metafile, with the values the caller gave.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QPolygon>
#include <cstring>

namespace orvella::gdi {
namespace {

// More rectangles than this in one region record are refused.
constexpr DWORD kMaxRegionRects = 1u << 22;

std::shared_ptr<Region> NewRegion(const QRegion& region) {
    auto r = std::make_shared<Region>();
    r->region = region;
    return r;
}

// The object goes into the handle table, and the handle returned here is what Find<Region>
// resolves in the calls below.
HRGN AddRegion(const QRegion& region) {
    return static_cast<HRGN>(AddObject(NewRegion(region)));
}

// Orders the edges and turns GDI's exclusive right and bottom into QRect's inclusive corner. Edges
// 10, 5, 2, 9 become pixels 2 to 9 across and 5 to 8 down, a width of 8 and a height of 4.
QRect Normalized(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// count must not be negative; both callers check that first. Zero gives an empty polygon.
QPolygon PolygonOf(const POINT* points, int count) {
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    return polygon;
}

// The surface with a margin: regions beyond it are cut to it, as far
// coordinates would make huge ones.
QRectF SurfaceArea(const DeviceContext& dc) {
    // A 100 by 50 surface gives an area from -2 to 102 across and -2 to 52 down, so edges made by
    // the cut lie outside the visible pixels.
    return QRectF(QPointF(-2, -2), QSizeF(dc.DeviceSize()) + QSizeF(4, 4));
}

// A logical rectangle as device pixels under the context's transform.
QRegion DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    QTransform t = dc.ToDevice();
    QRectF logical(QPointF(left, top), QPointF(right, bottom));
    // Without rotation or shear the result is still a rectangle, so rounding its edges is enough.
    // Under a scale of 2, left 1 and right 4 become 2 and 8, which covers pixels 2 to 7.
    if (t.type() <= QTransform::TxScale)
        return QRegion(RoundedRect(t.mapRect(logical.normalized())));
    // A turned rectangle has to go through a polygon. It is cut while still in floating point, so
    // that toPolygon only sees coordinates near the surface.
    QPolygonF device = t.map(QPolygonF(logical)).intersected(QPolygonF(SurfaceArea(dc)));
    return QRegion(device.toPolygon());
}

// A region through a transform that may turn it, cut to the surface first.
QRegion MapRegion(const DeviceContext& dc, const QTransform& t, const QRegion& region) {
    // Up to a scale, rectangles map to rectangles and Qt can map the region directly.
    if (t.type() <= QTransform::TxScale)
        return t.map(region);
    bool invertible = false;
    QTransform back = t.inverted(&invertible);
    // A transform that flattens the plane has no inverse, and the result is an empty region, not
    // an absent one: copied into a clip it hides everything.
    if (!invertible)
        return {};
    // The surface is taken back into the region's own space to drop the rectangles that cannot
    // show. AlignedRect rounds outward, so no visible pixel is lost by this first cut.
    QRegion visible = region & QRegion(AlignedRect(back.mapRect(SurfaceArea(dc))));
    QRegion out;
    // Each remaining rectangle is turned on its own and the pieces are joined; the second cut
    // trims what still reaches past the surface.
    for (const QRect& r : visible)
        out |= QRegion(
            t.map(QPolygonF(QRectF(r))).intersected(QPolygonF(SurfaceArea(dc))).toPolygon());
    return out;
}

} // namespace

DWORD Region::ObjectType() const {
    return OBJ_REGION;
}

HRGN CreateRegionFrom(const QRegion& region) {
    return AddRegion(region);
}

// Classifies by the number of rectangles Qt stores, so an L shape, which needs two, is
// COMPLEXREGION.
int RegionKind(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Lays out one header followed by the rectangles without gaps. The bytes are copied with memcpy,
// as a byte vector is not a place to write structs through pointers.
std::vector<BYTE> EncodeRegionData(const QRegion& region) {
    RGNDATAHEADER header{};
    header.dwSize = sizeof header;
    header.iType = 1; // RDH_RECTANGLES
    header.nCount = static_cast<DWORD>(region.rectCount());
    header.nRgnSize = header.nCount * sizeof(RECT);
    QRect box = region.boundingRect();
    // QRect's right and bottom are the last pixels inside, while RECT's are one past them: pixels
    // 3 to 7 are written as 3 and 8. An empty region has the box 0, 0, -1, -1 and so comes out as
    // four zeros.
    header.rcBound = {box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    std::vector<BYTE> out(sizeof header + header.nRgnSize);
    std::memcpy(out.data(), &header, sizeof header);
    std::size_t at = sizeof header;
    for (const QRect& r : region) {
        RECT rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        std::memcpy(out.data() + at, &rect, sizeof rect);
        at += sizeof rect;
    }
    return out;
}

// Every check comes before region is assigned, so a refused buffer leaves the caller's region as
// it was.
bool DecodeRegionData(std::span<const BYTE> bytes, QRegion& region) {
    RGNDATAHEADER header;
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    // dwSize may be larger than the known header, since the rectangles are looked for after dwSize
    // bytes, but it must stay within the buffer or the subtraction below would wrap.
    if (header.dwSize < sizeof header || header.dwSize > bytes.size() ||
        header.nCount > kMaxRegionRects)
        return false;
    std::size_t room = bytes.size() - header.dwSize;
    // Dividing the room avoids a product that could overflow. With 40 bytes left and 16-byte
    // rectangles, two fit and a count of 3 is refused.
    if (header.nCount > room / sizeof(RECT))
        return false;
    std::vector<QRect> rects;
    rects.reserve(header.nCount);
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes.data() + header.dwSize + i * sizeof r, sizeof r);
        // Empty or reversed rectangles are dropped. The test also means right and bottom are above
        // the smallest integer, so subtracting 1 cannot overflow.
        if (r.right > r.left && r.bottom > r.top)
            rects.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    region = QRegion();
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return true;
}

// A null region is accepted only with RGN_COPY and removes the clip. Other bad arguments return
// ERROR before the clip is touched.
int CombineClip(HDC hdc, const QRegion* region, int mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    if (mode < RGN_AND || mode > RGN_COPY || (!region && mode != RGN_COPY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    std::optional<QRegion>& clip = dc->state.clip;
    if (!region) {
        clip.reset();
    } else {
        // Regions given to a context played into are the metafile's pixels.
        QRegion given =
            dc->state.base.isIdentity() ? *region : MapRegion(*dc, dc->state.base, *region);
        QRegion whole(QRect(QPoint(0, 0), dc->DeviceSize()));
        // Without a clip the combination starts from the whole surface. On a 100 by 100 surface,
        // RGN_DIFF with the left half then leaves the right half.
        QRegion current = clip ? *clip : whole;
        switch (mode) {
        case RGN_AND:
            clip = current & given;
            break;
        case RGN_OR:
            clip = current | given;
            break;
        case RGN_XOR:
            clip = current ^ given;
            break;
        case RGN_DIFF:
            clip = current - given;
            break;
        // The range check above leaves only RGN_COPY for this branch, which replaces the clip
        // without looking at the current one.
        default:
            clip = given;
            break;
        }
    }
    dc->ClipChanged();
    // No clip means the whole surface, a single rectangle, hence SIMPLEREGION.
    return clip ? RegionKind(*clip) : SIMPLEREGION;
}

} // namespace orvella::gdi

using namespace orvella::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // Equal edges make a valid handle to an empty region, not a failure.
    if (left == right || top == bottom)
        return AddRegion(QRegion());
    return AddRegion(QRegion(Normalized(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    if (left == right || top == bottom)
        return AddRegion(QRegion());
    return AddRegion(QRegion(Normalized(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    // QRectF takes the width of the QRect, so the box again ends at the exclusive right and bottom
    // edges.
    QRectF box = QRectF(Normalized(left, top, right, bottom));
    QPainterPath path;
    // width and height are the full axes of the corner ellipse, while Qt wants radii: a width of
    // 20 gives a radius of 10.
    path.addRoundedRect(box, width / 2.0, height / 2.0);
    return AddRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Any mode other than WINDING is treated as alternate filling.
    Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    return AddRegion(QRegion(PolygonOf(points, count), rule));
}

// points holds the polygons one after another and counts tells how many points belong to each.
// With counts 4 and 3, the first polygon reads points 0 to 3 and the second 4 to 6.
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // All polygons share one path so that the fill rule works across them: under alternate
    // filling, a square inside another leaves a hole.
    QPainterPath path;
    path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        path.addPolygon(QPolygonF(PolygonOf(p, counts[i])));
        p += counts[i];
    }
    return AddRegion(QRegion(path.toFillPolygon().toPolygon(), path.fillRule()));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto r = Find<Region>(region);
    if (!r)
        return FALSE;
    r->region =
        left == right || top == bottom ? QRegion() : QRegion(Normalized(left, top, right, bottom));
    return TRUE;
}

// dest must already be a region handle; its content is replaced. It may be the same as a source,
// because each operator builds its result before the assignment.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto d = Find<Region>(dest);
    auto a = Find<Region>(src1);
    if (!d || !a)
        return ERROR;
    // A copy returns before src2 is looked up, so src2 may be null here.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionKind(d->region);
    }
    auto b = Find<Region>(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        d->region = a->region & b->region;
        break;
    case RGN_OR:
        d->region = a->region | b->region;
        break;
    case RGN_XOR:
        d->region = a->region ^ b->region;
        break;
    case RGN_DIFF:
        d->region = a->region - b->region;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return RegionKind(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto r = Find<Region>(region);
    if (!r)
        return ERROR;
    r->region.translate(dx, dy);
    return RegionKind(r->region);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    auto r = Find<Region>(region);
    if (!r || !rect) {
        // Only a null rect sets the error here; when the handle was not found, none is set at this
        // point.
        if (r)
            SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    QRect box = r->region.boundingRect();
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0}
                          : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(r->region);
}

// Right and bottom edges are outside: in a region made from 0 to 10, x 9 is a hit and x 10 is not.
BOOL PtInRegion(HRGN region, int x, int y) {
    auto r = Find<Region>(region);
    return r && r->region.contains(QPoint(x, y));
}

// Compares the covered areas, not the handles. Two handles that cannot be resolved do not count as
// equal.
BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = Find<Region>(a);
    auto rb = Find<Region>(b);
    return ra && rb && ra->region == rb->region;
}

int SelectClipRgn(HDC hdc, HRGN region) {
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    std::shared_ptr<Region> r;
    // A null handle is passed on as a null region, while a handle that does not resolve stops here
    // and leaves the clip alone.
    if (region && !(r = Find<Region>(region)))
        return ERROR;
    int kind = CombineClip(hdc, r ? &r->region : nullptr, mode);
    // Recorded only after the combination succeeded, so a refused mode leaves no record.
    if (dc->recorder && kind != ERROR)
        dc->recorder->ClipRegion(r ? &r->region : nullptr, mode);
    return kind;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    QRegion device = DeviceRect(*dc, left, top, right, bottom);
    // The rectangle is already device pixels: no playback placement again.
    QRegion whole(QRect(QPoint(0, 0), dc->DeviceSize()));
    // The clip is set from here on even if there was none, which the dereference in the return
    // relies on.
    dc->state.clip = (dc->state.clip ? *dc->state.clip : whole) & device;
    dc->ClipChanged();
    if (dc->recorder)
        dc->recorder->Rect(EMR_INTERSECTCLIPRECT, RECTL{left, top, right, bottom});
    return RegionKind(*dc->state.clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    QRegion device = DeviceRect(*dc, left, top, right, bottom);
    QRegion whole(QRect(QPoint(0, 0), dc->DeviceSize()));
    dc->state.clip = (dc->state.clip ? *dc->state.clip : whole) - device;
    dc->ClipChanged();
    // The record gets the logical rectangle, not the device region, so that it can be mapped again
    // under the transform in force at playback.
    if (dc->recorder)
        dc->recorder->Rect(EMR_EXCLUDECLIPRECT, RECTL{left, top, right, bottom});
    return RegionKind(*dc->state.clip);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    if (dc->state.clip) {
        QTransform t = dc->ToDevice();
        // Subtracting the mapped origin removes the translation and leaves only the vector. With a
        // scale of 2 and a translation of 100, a dx of 5 gives 110 - 100 = 10 pixels.
        QPointF shift = t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0));
        dc->state.clip->translate(RoundSat(shift.x()), RoundSat(shift.y()));
        dc->ClipChanged();
    }
    if (dc->recorder)
        dc->recorder->Pair(EMR_OFFSETCLIPRGN, dx, dy);
    if (!dc->state.clip)
        return SIMPLEREGION;
    return RegionKind(*dc->state.clip);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    std::optional<QRegion> clip = dc->EffectiveClip();
    QRect box = clip ? clip->boundingRect() : QRect(QPoint(0, 0), dc->DeviceSize());
    if (box.isEmpty()) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    bool ok = false;
    QTransform back = dc->ToDevice().inverted(&ok);
    // The box is passed as position and size to keep its far edges exclusive: pixels 10 to 19 span
    // 10 to 20, which a scale of 2 turns into 5 to 10. Under a rotation this is the bounding box
    // of the turned rectangle.
    QRectF logical = back.mapRect(QRectF(box.left(), box.top(), box.width(), box.height()));
    *rect = {RoundSat(logical.left()), RoundSat(logical.top()), RoundSat(logical.right()),
             RoundSat(logical.bottom())};
    return clip ? RegionKind(*clip) : SIMPLEREGION;
}

int GetClipRgn(HDC hdc, HRGN region) {
    auto dc = FindDC(hdc);
    auto r = Find<Region>(region);
    if (!dc || !r)
        return -1;
    if (!dc->state.clip)
        return 0;
    // Only state.clip is copied; what SetMetaRgn moved into metaClip is not part of the answer.
    // The region stays unchanged when there is no clip.
    r->region = *dc->state.clip;
    return 1;
}

int SetMetaRgn(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    if (dc->recorder)
        dc->recorder->Simple(EMR_SETMETARGN);
    if (dc->state.clip) {
        // The clip is merged into the meta clip and then removed, so later clip calls start again
        // from the whole surface. Here a meta clip can only shrink, as it is intersected with each
        // new clip.
        dc->state.metaClip =
            dc->state.metaClip ? (*dc->state.metaClip & *dc->state.clip) : *dc->state.clip;
        dc->state.clip.reset();
        dc->ClipChanged();
    }
    return dc->state.metaClip ? RegionKind(*dc->state.metaClip) : SIMPLEREGION;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    auto dc = FindDC(hdc);
    auto r = Find<Region>(region);
    auto b = Find<Brush>(brush);
    if (!dc || !r || !b)
        return FALSE;
    if (dc->recorder)
        dc->recorder->RegionDraw(EMR_FILLRGN, r->region, b.get(), {});
    FillLogicalRegion(*dc, r->region, *b, dc->state.rop2);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    auto dc = FindDC(hdc);
    auto r = Find<Region>(region);
    if (!dc || !r)
        return FALSE;
    if (dc->recorder)
        dc->recorder->RegionDraw(EMR_PAINTRGN, r->region, nullptr, {});
    // The brush is the one selected in the context, so the record carries none.
    FillLogicalRegion(*dc, r->region, *dc->state.brush, dc->state.rop2);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    auto dc = FindDC(hdc);
    auto r = Find<Region>(region);
    auto b = Find<Brush>(brush);
    if (!dc || !r || !b)
        return FALSE;
    if (dc->recorder)
        dc->recorder->RegionDraw(EMR_FRAMERGN, r->region, b.get(), QSize(width, height));
    // The frame is the region less itself shrunk by the stroke on each side;
    // strokes wider than any surface are cut to one.
    width = std::clamp(width, -(1 << 16), 1 << 16);
    height = std::clamp(height, -(1 << 16), 1 << 16);
    // Shifting both ways makes the sign of a width or height irrelevant. For pixels 0 to 9 each
    // way, width 2 and height 1 leave an inner part of 2 to 7 across and 1 to 8 down, so the frame
    // is two columns and one row thick.
    QRegion inner = r->region.translated(width, 0) & r->region.translated(-width, 0) &
                    r->region.translated(0, height) & r->region.translated(0, -height);
    FillLogicalRegion(*dc, r->region - inner, *b, dc->state.rop2);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    auto dc = FindDC(hdc);
    auto r = Find<Region>(region);
    if (!dc || !r)
        return FALSE;
    if (dc->recorder)
        dc->recorder->RegionDraw(EMR_INVERTRGN, r->region, nullptr, {});
    // R2_NOT inverts the destination and ignores the brush colour; the stock brush only fills the
    // parameter.
    FillLogicalRegion(*dc, r->region, *StockBrush(BLACK_BRUSH), R2_NOT);
    return TRUE;
}
