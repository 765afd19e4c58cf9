// Records that draw lines and shapes.
#include "platform/gdi/drawing.h"
#include "platform/gdi/flood_fill.h"
#include "platform/gdi/playback_handlers.h"

#include <vector>

namespace orvella::gdi::play {
namespace {

// Point counts above this are refused: no real page needs them, and the
// record sizes are checked anyway.
constexpr DWORD kMaxPoints = 1u << 24;

// Converts 16-bit points to the 32-bit form the drawing calls take. The coordinates are signed, so
// a stored 0xFFFF becomes -1 and not 65535.
std::vector<POINT> Widen(const std::vector<POINTS>& narrow) {
    std::vector<POINT> wide(narrow.size());
    for (std::size_t i = 0; i < narrow.size(); ++i)
        wide[i] = {narrow[i].x, narrow[i].y};
    return wide;
}

// Reads count points at a byte offset in the record and delivers them as POINT whichever width is
// stored, so the code after it needs no second variant. A false return means too many points or an
// array that does not fit the record, and callers report it as Bad.
bool ReadPoints(const emf::Record& r, std::size_t offset, DWORD count, bool small,
                std::vector<POINT>& out) {
    // Checked before the array is read, so a huge count cannot cause a huge allocation. It also
    // keeps later casts of the count to int in range.
    if (count > kMaxPoints)
        return false;
    if (small) {
        std::vector<POINTS> narrow;
        if (!r.Array(offset, count, narrow))
            return false;
        out = Widen(narrow);
        return true;
    }
    return r.Array(offset, count, out);
}

// Expects the 32-bit type numbers; PointsRecord maps the 16-bit ones before calling. The default
// case serves EMR_POLYLINETO, the one remaining type that the table routes here.
PlayResult DrawPoints(const PlayTarget& t, DWORD type, const std::vector<POINT>& p) {
    DWORD n = static_cast<DWORD>(p.size());
    switch (type) {
    case EMR_POLYBEZIER:
        return Result(PolyBezier(t.hdc, p.data(), n));
    case EMR_POLYGON:
        return Result(Polygon(t.hdc, p.data(), static_cast<int>(n)));
    case EMR_POLYLINE:
        return Result(Polyline(t.hdc, p.data(), static_cast<int>(n)));
    case EMR_POLYBEZIERTO:
        return Result(PolyBezierTo(t.hdc, p.data(), n));
    default:
        return Result(PolylineTo(t.hdc, p.data(), n));
    }
}

PlayResult PointsRecord(const PlayTarget& t, const emf::Record& r, bool small) {
    EMRPOLYLINE rec;
    r.Fixed(rec);
    std::vector<POINT> points;
    if (!ReadPoints(r, sizeof rec, rec.count, small, points))
        return PlayResult::Bad;
    // The five 16-bit types follow one another in the same order as their 32-bit partners, so a
    // shift by a constant maps them: EMR_POLYGON16 is 86, and 86 - 85 + 2 gives 3, EMR_POLYGON.
    DWORD type = small ? r.Type() - EMR_POLYBEZIER16 + EMR_POLYBEZIER : r.Type();
    return DrawPoints(t, type, points);
}

PlayResult PolyPolyRecord(const PlayTarget& t, const emf::Record& r, bool small) {
    EMRPOLYPOLYLINE rec;
    r.Fixed(rec);
    std::vector<DWORD> counts;
    if (rec.nPolys > kMaxPoints || !r.Array(sizeof rec, rec.nPolys, counts))
        return PlayResult::Bad;
    // Summed in 64 bits because the counts come from the record and could wrap a DWORD: 0xFFFFFFFF
    // + 2 would look like 1 and pass the test below.
    unsigned long long total = 0;
    for (DWORD c : counts)
        total += c;
    // GDI reads as many points as the counts add up to, so that sum must not exceed the points
    // really loaded. Counts {3, 4} need rec.count to be at least 7; surplus points are accepted
    // and left undrawn.
    if (total > rec.count || rec.count > kMaxPoints)
        return PlayResult::Bad;
    std::vector<POINT> points;
    // The points start behind the counts array, so with two polygons they begin 8 bytes after the
    // fixed part.
    if (!ReadPoints(r, sizeof rec + counts.size() * sizeof(DWORD), rec.count, small, points))
        return PlayResult::Bad;
    bool polygon = r.Type() == EMR_POLYPOLYGON || r.Type() == EMR_POLYPOLYGON16;
    if (polygon) {
        // PolyPolygon takes signed counts where PolyPolyline takes DWORDs. The copy loses nothing,
        // since the total was held to kMaxPoints above.
        std::vector<INT> sizes(counts.begin(), counts.end());
        return Result(
            PolyPolygon(t.hdc, points.data(), sizes.data(), static_cast<int>(sizes.size())));
    }
    return Result(
        PolyPolyline(t.hdc, points.data(), counts.data(), static_cast<DWORD>(counts.size())));
}

PlayResult PolyDrawRecord(const PlayTarget& t, const emf::Record& r, bool small) {
    EMRPOLYLINE rec;
    r.Fixed(rec);
    std::vector<POINT> points;
    if (!ReadPoints(r, sizeof rec, rec.count, small, points))
        return PlayResult::Bad;
    std::vector<BYTE> types;
    // One type byte per point follows the point array, so its offset depends on the point width:
    // ten points take 40 bytes when small and 80 otherwise. ReadPoints has already limited
    // rec.count, which keeps this product small.
    if (!r.Array(sizeof rec + rec.count * (small ? sizeof(POINTS) : sizeof(POINT)), rec.count,
                 types))
        return PlayResult::Bad;
    return Result(PolyDraw(t.hdc, points.data(), types.data(), static_cast<int>(rec.count)));
}

} // namespace

// The exported handlers from here to PolyDraw16 just fix the point width, because the table's
// handler signature has no room for that flag.
PlayResult Points32(const PlayTarget& t, const emf::Record& r) {
    return PointsRecord(t, r, false);
}
PlayResult Points16(const PlayTarget& t, const emf::Record& r) {
    return PointsRecord(t, r, true);
}
PlayResult PolyPoly32(const PlayTarget& t, const emf::Record& r) {
    return PolyPolyRecord(t, r, false);
}
PlayResult PolyPoly16(const PlayTarget& t, const emf::Record& r) {
    return PolyPolyRecord(t, r, true);
}
PlayResult PolyDraw32(const PlayTarget& t, const emf::Record& r) {
    return PolyDrawRecord(t, r, false);
}
PlayResult PolyDraw16(const PlayTarget& t, const emf::Record& r) {
    return PolyDrawRecord(t, r, true);
}

PlayResult BoxShape(const PlayTarget& t, const emf::Record& r) {
    EMRRECT_ rec;
    r.Fixed(rec);
    const RECTL& b = rec.rcl;
    if (r.Type() == EMR_ELLIPSE)
        return Result(Ellipse(t.hdc, b.left, b.top, b.right, b.bottom));
    return Result(Rectangle(t.hdc, b.left, b.top, b.right, b.bottom));
}

PlayResult RoundRectRecord(const PlayTarget& t, const emf::Record& r) {
    EMRROUNDRECT rec;
    r.Fixed(rec);
    const RECTL& b = rec.rclBox;
    return Result(
        RoundRect(t.hdc, b.left, b.top, b.right, b.bottom, rec.szlCorner.cx, rec.szlCorner.cy));
}

PlayResult ArcShape(const PlayTarget& t, const emf::Record& r) {
    EMRARC rec;
    r.Fixed(rec);
    const RECTL& b = rec.rclBox;
    // Arc, Chord, Pie and ArcTo share one signature, so the record type merely picks the function
    // and the argument list is written once. EMR_ARC keeps the initial choice.
    auto call = Arc;
    switch (r.Type()) {
    case EMR_CHORD:
        call = Chord;
        break;
    case EMR_PIE:
        call = Pie;
        break;
    case EMR_ARCTO:
        call = ArcTo;
        break;
    default:
        break;
    }
    return Result(call(t.hdc, b.left, b.top, b.right, b.bottom, rec.ptlStart.x, rec.ptlStart.y,
                       rec.ptlEnd.x, rec.ptlEnd.y));
}

// AngleArc also draws a line from the current position to the start of the arc and moves the
// position, so the result depends on the records played before.
PlayResult AngleArcRecord(const PlayTarget& t, const emf::Record& r) {
    EMRANGLEARC rec;
    r.Fixed(rec);
    return Result(AngleArc(t.hdc, rec.ptlCenter.x, rec.ptlCenter.y, rec.nRadius, rec.eStartAngle,
                           rec.eSweepAngle));
}

PlayResult PixelRecord(const PlayTarget& t, const emf::Record& r) {
    EMRSETPIXELV rec;
    r.Fixed(rec);
    // The result is dropped on purpose of the return below: a pixel that could not be set still
    // counts as Done.
    SetPixelV(t.hdc, rec.ptlPixel.x, rec.ptlPixel.y, rec.crColor);
    return PlayResult::Done;
}

PlayResult FloodFillRecord(const PlayTarget& t, const emf::Record& r) {
    EMREXTFLOODFILL rec;
    r.Fixed(rec);
    return Result(ExtFloodFill(t.hdc, rec.ptlStart.x, rec.ptlStart.y, rec.crColor, rec.iMode));
}

} // namespace orvella::gdi::play
