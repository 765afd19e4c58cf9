// Records that change state, make objects, and drive paths and clipping.
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_section.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"
#include "platform/gdi/playback_handlers.h"
#include "platform/gdi/region.h"
#include "platform/gdi/state.h"

#include <cstring>

namespace orvella::gdi::play {
namespace {

// Reads the single DWORD behind the record header. Use it just for types whose table minimum is 12
// or more; a bare 8-byte record such as EMR_SAVEDC has no such value.
DWORD Value(const emf::Record& r) {
    EMRDWORD_ rec;
    r.Fixed(rec);
    return rec.value;
}

// The table slot a creation record names, emptied; nullptr when out of range.
HGDIOBJ* Slot(const PlayTarget& t, DWORD index) {
    // Slot 0 of an enhanced metafile's handle table is reserved for the metafile itself, so a
    // creation record may not claim it.
    if (index == 0 || index >= t.count)
        return nullptr;
    HGDIOBJ* slot = &t.handles[index];
    // A file may reuse an index without deleting it first. The old object is released here, before
    // the new one is made, so it does not leak, and the slot stays empty if creation then fails.
    if (*slot) {
        DeleteObject(*slot);
        *slot = nullptr;
    }
    return slot;
}

// Last step of the creation handlers: the table takes ownership of the object. Without a valid
// slot nobody could delete the object later, so it is deleted at once. A null object leaves the
// slot empty and reports Failed, which lets playback go on.
PlayResult Store(HGDIOBJ* slot, HGDIOBJ object) {
    if (!slot) {
        if (object)
            DeleteObject(object);
        return PlayResult::Failed;
    }
    *slot = object;
    return object ? PlayResult::Done : PlayResult::Failed;
}

} // namespace

PlayResult Nothing(const PlayTarget&, const emf::Record&) {
    return PlayResult::Done;
}

// The setters return the previous value, so success is judged by the failure value of each call.
// For the modes that is 0. Alignment and colours need another marker, because 0 is a valid
// previous value there: TA_LEFT with TA_TOP, or black.
PlayResult SetMode(const PlayTarget& t, const emf::Record& r) {
    DWORD v = Value(r);
    int i = static_cast<int>(v);
    switch (r.Type()) {
    case EMR_SETMAPMODE:
        return Result(SetMapMode(t.hdc, i) != 0);
    case EMR_SETBKMODE:
        return Result(SetBkMode(t.hdc, i) != 0);
    case EMR_SETPOLYFILLMODE:
        return Result(SetPolyFillMode(t.hdc, i) != 0);
    case EMR_SETROP2:
        return Result(SetROP2(t.hdc, i) != 0);
    case EMR_SETSTRETCHBLTMODE:
        return Result(SetStretchBltMode(t.hdc, i) != 0);
    case EMR_SETTEXTALIGN:
        return Result(SetTextAlign(t.hdc, v) != 0xFFFFFFFF);
    case EMR_SETTEXTCOLOR:
        return Result(SetTextColor(t.hdc, v) != CLR_INVALID);
    case EMR_SETBKCOLOR:
        return Result(SetBkColor(t.hdc, v) != CLR_INVALID);
    case EMR_SETARCDIRECTION:
        return Result(SetArcDirection(t.hdc, i) != 0);
    default:
        return PlayResult::Done;
    }
}

// Serves records whose whole content is two LONGs, read as x and y whether they mean a point, an
// extent or an offset. The previous values are not wanted, hence the nullptr arguments.
PlayResult SetPairRecord(const PlayTarget& t, const emf::Record& r) {
    EMRPOINTL_ rec;
    r.Fixed(rec);
    LONG x = rec.ptl.x, y = rec.ptl.y;
    switch (r.Type()) {
    case EMR_SETWINDOWEXTEX:
        return Result(SetWindowExtEx(t.hdc, x, y, nullptr));
    case EMR_SETWINDOWORGEX:
        return Result(SetWindowOrgEx(t.hdc, x, y, nullptr));
    case EMR_SETVIEWPORTEXTEX:
        return Result(SetViewportExtEx(t.hdc, x, y, nullptr));
    case EMR_SETVIEWPORTORGEX:
        return Result(SetViewportOrgEx(t.hdc, x, y, nullptr));
    case EMR_SETBRUSHORGEX:
        return Result(SetBrushOrgEx(t.hdc, x, y, nullptr));
    case EMR_OFFSETCLIPRGN:
        // Clip functions return the kind of the resulting region, not a BOOL, so an empty clip is
        // a success and just ERROR is a failure.
        return Result(OffsetClipRgn(t.hdc, x, y) != ERROR);
    case EMR_MOVETOEX:
        return Result(MoveToEx(t.hdc, x, y, nullptr));
    default: // EMR_LINETO
        return Result(LineTo(t.hdc, x, y));
    }
}

PlayResult ScaleExtent(const PlayTarget& t, const emf::Record& r) {
    EMRSCALEEXTEX rec;
    r.Fixed(rec);
    if (r.Type() == EMR_SCALEWINDOWEXTEX)
        return Result(ScaleWindowExtEx(t.hdc, rec.xNum, rec.xDenom, rec.yNum, rec.yDenom, nullptr));
    return Result(ScaleViewportExtEx(t.hdc, rec.xNum, rec.xDenom, rec.yNum, rec.yDenom, nullptr));
}

PlayResult SaveRestore(const PlayTarget& t, const emf::Record& r) {
    if (r.Type() == EMR_SAVEDC)
        return Result(SaveDC(t.hdc) != 0);
    // The level is signed: 0xFFFFFFFF becomes -1, the most recently saved state, while a positive
    // number names a particular saved state.
    return Result(RestoreDC(t.hdc, static_cast<int>(Value(r))));
}

// The two types have different layouts, since the modify record carries a mode after the matrix.
// The type must be tested before either structure is read.
PlayResult WorldTransform(const PlayTarget& t, const emf::Record& r) {
    if (r.Type() == EMR_SETWORLDTRANSFORM) {
        EMRSETWORLDTRANSFORM rec;
        r.Fixed(rec);
        return Result(SetWorldTransform(t.hdc, &rec.xform));
    }
    EMRMODIFYWORLDTRANSFORM rec;
    r.Fixed(rec);
    return Result(ModifyWorldTransform(t.hdc, &rec.xform, rec.iMode));
}

PlayResult MiterLimit(const PlayTarget& t, const emf::Record& r) {
    EMRSETMITERLIMIT rec;
    r.Fixed(rec);
    // Some producers write the limit as an integer.
    FLOAT limit = rec.eMiterLimit;
    // The bits are inspected as an integer. A stored 10 would read as a float close to zero, so it
    // is converted to 10.0; a real 10.0f has the bits 0x41200000, lies above the bound and is
    // kept. Zero is the same in both forms and passes unchanged.
    DWORD raw;
    std::memcpy(&raw, &rec.eMiterLimit, sizeof raw);
    if (raw > 0 && raw < 0x10000)
        limit = static_cast<FLOAT>(raw);
    return Result(SetMiterLimit(t.hdc, limit, nullptr));
}

PlayResult SelectDelete(const PlayTarget& t, const emf::Record& r) {
    DWORD index = Value(r);
    if (r.Type() == EMR_SELECTOBJECT) {
        // Selecting accepts stock objects as well as table entries, so it goes through ObjectAt.
        // An empty slot gives Failed without calling SelectObject.
        HGDIOBJ object = ObjectAt(t, index);
        return Result(object && SelectObject(t.hdc, object) != nullptr);
    }
    // Deleting is stricter than selecting: slot 0, stock indexes, indexes out of range and empty
    // slots are refused. A second delete of the same index therefore reports Failed.
    if (index == 0 || index >= t.count || !t.handles[index] || (index & 0x80000000u))
        return PlayResult::Failed;
    DeleteObject(t.handles[index]);
    // Cleared so that later select or delete records, and Slot when the index is reused, do not
    // meet a dead handle.
    t.handles[index] = nullptr;
    return PlayResult::Done;
}

PlayResult CreatePenRecord(const PlayTarget& t, const emf::Record& r) {
    EMRCREATEPEN rec;
    r.Fixed(rec);
    HGDIOBJ* slot = Slot(t, rec.ihPen);
    LOGPEN pen = rec.lopn;
    pen.lopnStyle &= PS_STYLE_MASK; // other bits are ignored by a plain pen
    // Styles above PS_INSIDEFRAME, such as PS_USERSTYLE, need data that a LOGPEN cannot carry, so
    // the pen becomes solid.
    if (pen.lopnStyle > PS_INSIDEFRAME)
        pen.lopnStyle = PS_SOLID;
    return Store(slot, CreatePenIndirect(&pen));
}

// Makes the pen in steps of falling fidelity: the extended pen as recorded, or a plain solid pen
// in the same colour when the dashes are unusable or ExtCreatePen refuses. Later select records
// then still find a pen in the slot.
PlayResult CreateExtPenRecord(const PlayTarget& t, const emf::Record& r) {
    EMREXTCREATEPEN rec;
    r.Fixed(rec);
    HGDIOBJ* slot = Slot(t, rec.ihPen);
    std::vector<DWORD> dashes;
    DWORD count = rec.elp.elpNumEntries;
    if ((rec.elp.elpPenStyle & PS_STYLE_MASK) == PS_USERSTYLE) {
        // ExtCreatePen takes at most 16 dash lengths, and a user style without lengths has no
        // meaning.
        if (count == 0 || count > 16 || !r.Array(sizeof rec, count, dashes))
            return Store(slot,
                         CreatePen(PS_SOLID, static_cast<int>(rec.elp.elpWidth), rec.elp.elpColor));
    } else {
        // For other styles ExtCreatePen requires a zero count and a null array, whatever the
        // record holds.
        count = 0;
    }
    DWORD style = rec.elp.elpPenStyle;
    DWORD width = rec.elp.elpWidth;
    // A cosmetic pen is one pixel wide whatever the record says.
    if ((style & PS_TYPE_MASK) != PS_GEOMETRIC)
        width = 1;
    // Brush styles other than BS_NULL are reduced to a solid brush in the pen's colour, so a
    // patterned pen keeps its shape but not its pattern.
    LOGBRUSH brush{rec.elp.elpBrushStyle == BS_NULL ? BS_NULL : BS_SOLID, rec.elp.elpColor,
                   rec.elp.elpHatch};
    HPEN pen = ExtCreatePen(style, width, &brush, count, count ? dashes.data() : nullptr);
    if (!pen)
        pen =
            CreatePen(PS_SOLID, static_cast<int>(std::min<DWORD>(width, 0x7FFF)), rec.elp.elpColor);
    return Store(slot, pen);
}

PlayResult CreateBrushRecord(const PlayTarget& t, const emf::Record& r) {
    EMRCREATEBRUSHINDIRECT rec;
    r.Fixed(rec);
    HGDIOBJ* slot = Slot(t, rec.ihBrush);
    LOGBRUSH lb = rec.lb;
    // Styles that depend on a bitmap or pattern cannot be built from this record's LOGBRUSH, so
    // they fall back to a solid brush in lbColor.
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED)
        lb.lbStyle = BS_SOLID;
    // Hatch numbers run from 0 to HS_DIAGCROSS; a number beyond that also gives a solid brush.
    if (lb.lbStyle == BS_HATCHED && lb.lbHatch > static_cast<ULONG>(HS_DIAGCROSS))
        lb.lbStyle = BS_SOLID;
    return Store(slot, CreateBrushIndirect(&lb));
}

PlayResult CreatePatternBrushRecord(const PlayTarget& t, const emf::Record& r) {
    EMRCREATEDIBPATTERNBRUSHPT rec;
    r.Fixed(rec);
    HGDIOBJ* slot = Slot(t, rec.ihBrush);
    emf::Bytes header = r.Slice(rec.offBmi, rec.cbBmi);
    emf::Bytes bits = r.Slice(rec.offBits, rec.cbBits);
    // Without a bitmap header there is nothing to build from. Storing nullptr reports Failed, and
    // the slot has already been emptied by Slot.
    if (header.empty())
        return Store(slot, nullptr);
    auto brush = MakeDibPatternBrush(header, bits, rec.iUsage, r.Type() == EMR_CREATEMONOBRUSH);
    return Store(slot, brush ? AddTyped<HBRUSH>(brush) : nullptr);
}

PlayResult CreateFontRecord(const PlayTarget& t, const emf::Record& r) {
    EMREXTCREATEFONTINDIRECTW rec;
    r.Fixed(rec);
    HGDIOBJ* slot = Slot(t, rec.ihFont);
    LOGFONTW lf;
    // Takes just the leading LOGFONTW of the larger font structure. Its 92 bytes after the 8-byte
    // header and the 4-byte index make up the table's minimum of 104; what follows is not read.
    std::memcpy(&lf, rec.elfw, sizeof lf);
    return Store(slot, CreateFontIndirectW(&lf));
}

// The record's colour entries are not read: a default Palette fills the slot, and the table maps
// the records that select, change or realize palettes to Nothing.
PlayResult CreatePaletteRecord(const PlayTarget& t, const emf::Record& r) {
    HGDIOBJ* slot = Slot(t, Value(r));
    return Store(slot, AddObject(std::make_shared<Palette>()));
}

// Paths are built across records in the device context: drawing between EMR_BEGINPATH and
// EMR_ENDPATH adds to the path, and the fill, stroke, flatten and widen calls need it to be ended.
// Out of order, they fail and give Failed. The default case is EMR_ABORTPATH.
PlayResult PathRecord(const PlayTarget& t, const emf::Record& r) {
    switch (r.Type()) {
    case EMR_BEGINPATH:
        return Result(BeginPath(t.hdc));
    case EMR_ENDPATH:
        return Result(EndPath(t.hdc));
    case EMR_CLOSEFIGURE:
        return Result(CloseFigure(t.hdc));
    case EMR_FILLPATH:
        return Result(FillPath(t.hdc));
    case EMR_STROKEANDFILLPATH:
        return Result(StrokeAndFillPath(t.hdc));
    case EMR_STROKEPATH:
        return Result(StrokePath(t.hdc));
    case EMR_FLATTENPATH:
        return Result(FlattenPath(t.hdc));
    case EMR_WIDENPATH:
        return Result(WidenPath(t.hdc));
    default:
        return Result(AbortPath(t.hdc));
    }
}

PlayResult ClipRect(const PlayTarget& t, const emf::Record& r) {
    EMRRECT_ rec;
    r.Fixed(rec);
    const RECTL& c = rec.rcl;
    if (r.Type() == EMR_EXCLUDECLIPRECT)
        return Result(ExcludeClipRect(t.hdc, c.left, c.top, c.right, c.bottom) != ERROR);
    return Result(IntersectClipRect(t.hdc, c.left, c.top, c.right, c.bottom) != ERROR);
}

PlayResult ClipRegionRecord(const PlayTarget& t, const emf::Record& r) {
    EMREXTSELECTCLIPRGN rec;
    r.Fixed(rec);
    int mode = static_cast<int>(rec.iMode);
    // No region data means removing the clip region, which a null region does under RGN_COPY. The
    // other modes need a region to combine with, so they report Failed.
    if (rec.cbRgnData == 0)
        return Result(mode == RGN_COPY && ExtSelectClipRgn(t.hdc, nullptr, RGN_COPY) != ERROR);
    emf::Bytes data = r.Slice(sizeof rec, rec.cbRgnData);
    QRegion region;
    // Undecodable data is Bad and ends the page, whereas a region handle that cannot be made below
    // is just Failed.
    if (data.empty() || !DecodeRegionData(data, region))
        return PlayResult::Bad;
    HRGN handle = CreateRegionFrom(region);
    if (!handle)
        return PlayResult::Failed;
    int kind = ExtSelectClipRgn(t.hdc, handle, mode);
    // ExtSelectClipRgn works on a copy of the region, so the handle still belongs to this function
    // and must be deleted whether or not the call succeeded.
    DeleteObject(handle);
    return Result(kind != ERROR);
}

PlayResult ClipPath(const PlayTarget& t, const emf::Record& r) {
    // EMR_SETMETARGN is a bare header, so Value may be read just for the other type, where it
    // holds the combine mode.
    if (r.Type() == EMR_SETMETARGN)
        return Result(SetMetaRgn(t.hdc) != ERROR);
    return Result(SelectClipPath(t.hdc, static_cast<int>(Value(r))));
}

} // namespace orvella::gdi::play
