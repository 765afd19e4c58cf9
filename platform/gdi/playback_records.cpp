/*
 * Plays metafile records onto a device context by looking up the record type and calling the
 * handler registered for it. PlayRecord is the entry point: it takes the type, finds the table
 * entry through an array indexed by type, compares the record's size with the entry's minimum, and
 * passes target and record to the handler, whose result goes back unchanged. Records share state
 * through the PlayTarget: the device context keeps modes and position, while the handle table
 * keeps objects that creation records store and later records refer to by index. Records must
 * therefore be played in file order.
 */
#include "platform/gdi/playback_handlers.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace orvella::gdi {
namespace play {

// Turns an object index from a record into a handle. With the high bit set, the low 31 bits number
// a stock object, so 0x80000005 gives GetStockObject(5) and the handle table is not touched. Other
// indexes are bounds-checked, and one at or past count gives nullptr. An empty slot gives nullptr
// too, so callers must test the result.
HGDIOBJ ObjectAt(const PlayTarget& target, DWORD index) {
    if (index & 0x80000000u)
        return GetStockObject(static_cast<int>(index & 0x7FFFFFFFu));
    return index < target.count ? target.handles[index] : nullptr;
}

} // namespace play

namespace {

using namespace play;

// minSize is in bytes and includes the 8-byte type and size header: EMR_SAVEDC needs just 8, while
// EMR_RESTOREDC needs 12 for its extra DWORD. Variable data behind the fixed part is not covered,
// so handlers check that themselves.
struct Entry {
    DWORD type;
    DWORD minSize;
    Handler handler;
};

// Every record type with the size of its fixed part.
const Entry kTable[] = {
    {EMR_HEADER, 8, Nothing},
    {EMR_POLYBEZIER, 28, Points32},
    {EMR_POLYGON, 28, Points32},
    {EMR_POLYLINE, 28, Points32},
    {EMR_POLYBEZIERTO, 28, Points32},
    {EMR_POLYLINETO, 28, Points32},
    {EMR_POLYPOLYLINE, 32, PolyPoly32},
    {EMR_POLYPOLYGON, 32, PolyPoly32},
    {EMR_SETWINDOWEXTEX, 16, SetPairRecord},
    {EMR_SETWINDOWORGEX, 16, SetPairRecord},
    {EMR_SETVIEWPORTEXTEX, 16, SetPairRecord},
    {EMR_SETVIEWPORTORGEX, 16, SetPairRecord},
    {EMR_SETBRUSHORGEX, 16, SetPairRecord},
    {EMR_EOF, 8, Nothing},
    {EMR_SETPIXELV, 20, PixelRecord},
    {EMR_SETMAPPERFLAGS, 12, Nothing},
    {EMR_SETMAPMODE, 12, SetMode},
    {EMR_SETBKMODE, 12, SetMode},
    {EMR_SETPOLYFILLMODE, 12, SetMode},
    {EMR_SETROP2, 12, SetMode},
    {EMR_SETSTRETCHBLTMODE, 12, SetMode},
    {EMR_SETTEXTALIGN, 12, SetMode},
    {EMR_SETCOLORADJUSTMENT, 8, Nothing},
    {EMR_SETTEXTCOLOR, 12, SetMode},
    {EMR_SETBKCOLOR, 12, SetMode},
    {EMR_OFFSETCLIPRGN, 16, SetPairRecord},
    {EMR_MOVETOEX, 16, SetPairRecord},
    {EMR_SETMETARGN, 8, ClipPath},
    {EMR_EXCLUDECLIPRECT, 24, ClipRect},
    {EMR_INTERSECTCLIPRECT, 24, ClipRect},
    {EMR_SCALEVIEWPORTEXTEX, 24, ScaleExtent},
    {EMR_SCALEWINDOWEXTEX, 24, ScaleExtent},
    {EMR_SAVEDC, 8, SaveRestore},
    {EMR_RESTOREDC, 12, SaveRestore},
    {EMR_SETWORLDTRANSFORM, 32, WorldTransform},
    {EMR_MODIFYWORLDTRANSFORM, 36, WorldTransform},
    {EMR_SELECTOBJECT, 12, SelectDelete},
    {EMR_CREATEPEN, 28, CreatePenRecord},
    {EMR_CREATEBRUSHINDIRECT, 24, CreateBrushRecord},
    {EMR_DELETEOBJECT, 12, SelectDelete},
    {EMR_ANGLEARC, 28, AngleArcRecord},
    {EMR_ELLIPSE, 24, BoxShape},
    {EMR_RECTANGLE, 24, BoxShape},
    {EMR_ROUNDRECT, 32, RoundRectRecord},
    {EMR_ARC, 40, ArcShape},
    {EMR_CHORD, 40, ArcShape},
    {EMR_PIE, 40, ArcShape},
    {EMR_SELECTPALETTE, 12, Nothing},
    {EMR_CREATEPALETTE, 16, CreatePaletteRecord},
    {EMR_SETPALETTEENTRIES, 8, Nothing},
    {EMR_RESIZEPALETTE, 8, Nothing},
    {EMR_REALIZEPALETTE, 8, Nothing},
    {EMR_EXTFLOODFILL, 24, FloodFillRecord},
    {EMR_LINETO, 16, SetPairRecord},
    {EMR_ARCTO, 40, ArcShape},
    {EMR_POLYDRAW, 28, PolyDraw32},
    {EMR_SETARCDIRECTION, 12, SetMode},
    {EMR_SETMITERLIMIT, 12, MiterLimit},
    {EMR_BEGINPATH, 8, PathRecord},
    {EMR_ENDPATH, 8, PathRecord},
    {EMR_CLOSEFIGURE, 8, PathRecord},
    {EMR_FILLPATH, 8, PathRecord},
    {EMR_STROKEANDFILLPATH, 8, PathRecord},
    {EMR_STROKEPATH, 8, PathRecord},
    {EMR_FLATTENPATH, 8, PathRecord},
    {EMR_WIDENPATH, 8, PathRecord},
    {EMR_SELECTCLIPPATH, 12, ClipPath},
    {EMR_ABORTPATH, 8, PathRecord},
    {EMR_GDICOMMENT, 12, Nothing},
    {EMR_FILLRGN, 32, RegionPaint},
    {EMR_FRAMERGN, 40, RegionPaint},
    {EMR_INVERTRGN, 28, RegionPaint},
    {EMR_PAINTRGN, 28, RegionPaint},
    {EMR_EXTSELECTCLIPRGN, 16, ClipRegionRecord},
    {EMR_BITBLT, 100, BitBltRecord},
    {EMR_STRETCHBLT, 108, BitBltRecord},
    {EMR_MASKBLT, 128, MaskBltRecord},
    {EMR_PLGBLT, 140, PlgBltRecord},
    {EMR_SETDIBITSTODEVICE, 76, SetDibRecord},
    {EMR_STRETCHDIBITS, 80, StretchDibRecord},
    {EMR_EXTCREATEFONTINDIRECTW, 104, CreateFontRecord},
    {EMR_EXTTEXTOUTA, 76, TextRecord},
    {EMR_EXTTEXTOUTW, 76, TextRecord},
    {EMR_POLYBEZIER16, 28, Points16},
    {EMR_POLYGON16, 28, Points16},
    {EMR_POLYLINE16, 28, Points16},
    {EMR_POLYBEZIERTO16, 28, Points16},
    {EMR_POLYLINETO16, 28, Points16},
    {EMR_POLYPOLYLINE16, 32, PolyPoly16},
    {EMR_POLYPOLYGON16, 32, PolyPoly16},
    {EMR_POLYDRAW16, 28, PolyDraw16},
    {EMR_CREATEMONOBRUSH, 32, CreatePatternBrushRecord},
    {EMR_CREATEDIBPATTERNBRUSHPT, 32, CreatePatternBrushRecord},
    {EMR_EXTCREATEPEN, 52, CreateExtPenRecord},
    {EMR_POLYTEXTOUTA, 40, PolyTextRecord},
    {EMR_POLYTEXTOUTW, 40, PolyTextRecord},
    {EMR_SETICMMODE, 12, Nothing},
    {EMR_SMALLTEXTOUT, 36, SmallTextRecord},
    {EMR_ALPHABLEND, 108, BitBltRecord},
    {EMR_SETLAYOUT, 12, Nothing},
    {EMR_TRANSPARENTBLT, 108, BitBltRecord},
    {EMR_GRADIENTFILL, 36, GradientRecord},
};

// Index from record type to table entry, so a lookup needs no search. Types missing from kTable
// keep a null pointer, which PlayRecord treats as a record to skip. If a type were listed twice,
// the later row would win.
struct Dispatch {
    const Entry* byType[EMR_MAX + 1] = {};
    Dispatch() {
        for (const Entry& e : kTable)
            byType[e.type] = &e;
    }
};

} // namespace

PlayResult PlayRecord(const PlayTarget& target, const emf::Record& record) {
    // Built on the first call and shared by later ones.
    static const Dispatch dispatch;
    DWORD type = record.Type();
    // Types this engine does not draw (colour spaces, OpenGL, escapes) are skipped.
    if (type > EMR_MAX || !dispatch.byType[type])
        return PlayResult::Done;
    const Entry& entry = *dispatch.byType[type];
    // Handlers read their fixed part with r.Fixed and do not test for a short record, so this
    // check has to come before the call. A new row whose minSize is smaller than what its handler
    // reads would break that.
    if (record.Size() < entry.minSize)
        return PlayResult::Bad;
    return entry.handler(target, record);
}

} // namespace orvella::gdi
