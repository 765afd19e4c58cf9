/*
 * Builds an enhanced metafile in memory while a program draws on a metafile context.
 * CreateRecordingDC makes a context that owns a Recorder; the Recorder's methods turn calls into
 * record bodies, and Append frames these and adds them to one byte buffer that starts with room
 * for the header. GDI objects get their creation record on first use, through HandleFor. Close
 * adds the end record, fills in the header from the totals gathered on the way and hands the bytes
 * over. A locked registry of live recorders lets the deletion of an object reach each metafile
 * that refers to it.
 */
#include "platform/gdi/recorder.h"

#include "platform/dib/dib_encode.h"
#include "platform/gdi/bitblt.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/emf_record_kinds.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/parallelogram_blit.h"
#include "platform/gdi/region.h"
#include "platform/gdi/saturate.h"
#include "platform/gdi/xform.h"
#include "platform/kernel/last_error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace orvella::gdi {
namespace {

// Guards g_recorders. ForgetRecordedObject holds it while it calls Forget on each recorder, so
// nothing reached from Forget may lock it again: a std::mutex is not recursive.
std::mutex g_recordersMutex;
std::unordered_set<Recorder*> g_recorders;

// The span points into value itself. A temporary argument therefore lasts just to the end of the
// full expression, which is long enough for the Append call it is written in.
template <class T> std::span<const BYTE> AsBytes(const T& value) {
    return std::span(reinterpret_cast<const BYTE*>(&value), sizeof value);
}
// Spans and vectors need their own overloads: the general one would record the bytes of the span
// or vector object, not of its elements.
template <class T> std::span<const BYTE> AsBytes(std::span<const T> values) {
    return std::span(reinterpret_cast<const BYTE*>(values.data()), values.size_bytes());
}
template <class T> std::span<const BYTE> AsBytes(const std::vector<T>& values) {
    return AsBytes(std::span<const T>(values));
}

// Places a DIB's header and then its bits at offset at of a record; the
// offset after them. Headers and rows are multiples of four bytes long. An
// empty header places nothing.
DWORD PlaceDib(DWORD at, const std::vector<BYTE>& header, const std::vector<BYTE>& bits,
               DWORD& offBmi, DWORD& cbBmi, DWORD& offBits, DWORD& cbBits) {
    // With no header the four fields keep the caller's zeros, which is how a record says that it
    // has no such DIB.
    if (header.empty())
        return at;
    offBmi = at;
    cbBmi = static_cast<DWORD>(header.size());
    // Offsets count from the start of the record. With at = 100, a 40-byte header and 64 bytes of
    // rows, the header lies at 100, the rows at 140, and 204 is returned as the place for a second
    // DIB.
    offBits = offBmi + cbBmi;
    cbBits = static_cast<DWORD>(bits.size());
    return offBits + cbBits;
}

// A picture as a DIB: header, then bottom-up rows. At 32 bits a picture
// with alpha keeps it, premultiplied.
bool EncodeDib(const QImage& picture, int bitCount, std::vector<BYTE>& header,
               std::vector<BYTE>& bits) {
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = picture.width();
    bih.biHeight = picture.height();
    bih.biPlanes = 1;
    bih.biBitCount = static_cast<WORD>(bitCount);
    bih.biCompression = BI_RGB;
    std::size_t stride = dib::DibStride(static_cast<std::size_t>(picture.width()), bitCount);
    bih.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(picture.height()));
    header.assign(reinterpret_cast<const BYTE*>(&bih),
                  reinterpret_cast<const BYTE*>(&bih) + sizeof bih);
    if (bitCount == 1) {
        // The header was copied before the colour count was set, so it is copied again, and the
        // two-entry table goes after it: 40 + 8 = 48 bytes. Entry 0 is black and entry 1 white.
        bih.biClrUsed = 2;
        std::memcpy(header.data(), &bih, sizeof bih);
        const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        header.insert(header.end(), reinterpret_cast<const BYTE*>(table),
                      reinterpret_cast<const BYTE*>(table) + sizeof table);
    }
    bits.assign(bih.biSizeImage, 0);
    dib::EncodeTarget target;
    target.bitCount = bitCount;
    // Pixels are brought to one of two 32-bit layouts before encoding, whatever format the picture
    // came in. Alpha survives only when 32 bits are asked for and the picture has an alpha
    // channel.
    QImage pixels = bitCount == 32 && picture.hasAlphaChannel()
                        ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        : picture.convertToFormat(QImage::Format_RGB32);
    // Fewer rows than the picture's height counts as failure, and header and bits are then filled
    // but not fit for use.
    return dib::EncodeDibRows(pixels, target, 0, picture.height(), bits) == picture.height();
}

} // namespace

// Reserves zeroed space for the header and the description, which Close fills in once the totals
// are known. Registration comes last, when the members that Forget works on are ready.
Recorder::Recorder(DeviceContext& dc, std::string fileName, const RECT* frame,
                   std::vector<WCHAR> description)
    : m_dc(dc), m_fileName(std::move(fileName)), m_description(std::move(description)) {
    if (frame) {
        m_hasFrame = true;
        m_frame = *frame;
    }
    // Rounded up to four bytes so that the first record after the header is aligned: 3 characters
    // take 6 bytes and reserve 8. Close repeats this sum, and the two must agree.
    std::size_t descBytes = (m_description.size() * sizeof(WCHAR) + 3) / 4 * 4;
    m_bytes.resize(sizeof(ENHMETAHEADER) + descBytes, 0);
    // The header counts as a record.
    m_records = 1;
    m_used.push_back(true); // index 0 is the metafile itself
    std::lock_guard lock(g_recordersMutex);
    g_recorders.insert(this);
}

// Close has usually removed the recorder already, and erasing it twice does no harm. This covers a
// recorder destroyed without being closed.
Recorder::~Recorder() {
    std::lock_guard lock(g_recordersMutex);
    g_recorders.erase(this);
}

// Adds one record: type and size, then the parts end to end, then zeros up to a multiple of four.
// The parts leave out the EMR head, which is written here. While a placement is in force, some
// records are dropped or get the placement written ahead of them.
void Recorder::Append(DWORD type, std::initializer_list<std::span<const BYTE>> parts) {
    if (Placing()) {
        // Mapping calls are not recorded while placing, since SyncPlacement writes the resulting
        // transform itself. Drawing and clip records need that transform in effect first; other
        // state records go in without it.
        if (IsMappingRecord(type))
            return;
        if (!IsStateRecord(type) || IsClipRecord(type))
            SyncPlacement();
    } else {
        // Outside a placement the mapping records go in as they come, so the transform last
        // written by SyncPlacement can't be relied on when placing starts again.
        m_placed = false;
    }
    std::size_t size = sizeof(EMR);
    for (auto part : parts)
        size += part.size();
    // The size in the record includes the padding: 8 bytes of head and 5 of data make 13, stored
    // as 16.
    std::size_t padded = (size + 3) / 4 * 4;
    EMR emr{type, static_cast<DWORD>(padded)};
    std::size_t at = m_bytes.size();
    m_bytes.resize(at + padded, 0);
    std::memcpy(m_bytes.data() + at, &emr, sizeof emr);
    at += sizeof emr;
    for (auto part : parts) {
        if (!part.empty())
            std::memcpy(m_bytes.data() + at, part.data(), part.size());
        at += part.size();
    }
    ++m_records;
    // Playing this record brings back an older transform, so the next drawing record must write
    // the placement again.
    if (type == EMR_RESTOREDC)
        m_placed = false;
}

// A base transform other than identity marks a metafile being played into this context.
bool Recorder::Placing() const {
    return !m_dc.state.base.isIdentity();
}

// Writes the context's full logical-to-device transform as a world transform, unless the last one
// written is still in effect and equal. Append relies on this to leave the mapping correct before
// a drawing record.
void Recorder::SyncPlacement() {
    QTransform effective = m_dc.ToDevice();
    if (m_placed && effective == m_placedTransform)
        return;
    m_placed = true; // before appending, so these records pass
    m_placedTransform = effective;
    // Writes straight to the buffer, because Append would treat these as mapping calls made during
    // a placement. The bodies are 4, 8 and 24 bytes long, so no padding is needed.
    auto raw = [this](DWORD type, auto body) {
        std::size_t at = m_bytes.size();
        EMR emr{type, static_cast<DWORD>(sizeof(EMR) + sizeof body)};
        m_bytes.resize(at + emr.nSize);
        std::memcpy(m_bytes.data() + at, &emr, sizeof emr);
        std::memcpy(m_bytes.data() + at + sizeof emr, &body, sizeof body);
        ++m_records;
    };
    // MM_TEXT with both origins at zero makes the page mapping an identity, so that the world
    // transform alone decides where things land.
    raw(EMR_SETMAPMODE, DWORD(MM_TEXT));
    raw(EMR_SETWINDOWORGEX, POINTL{0, 0});
    raw(EMR_SETVIEWPORTORGEX, POINTL{0, 0});
    raw(EMR_SETWORLDTRANSFORM, ToXform(effective));
}

void Recorder::Simple(DWORD type) {
    Append(type, {});
}
void Recorder::Dword(DWORD type, DWORD value) {
    // While placing, a clip call is not recorded as made. The context's clip has already changed,
    // so ClipRegion records the result as a whole region; its two arguments are ignored in that
    // case.
    if (type == EMR_SELECTCLIPPATH && Placing())
        return ClipRegion(nullptr, RGN_COPY);
    Append(type, {AsBytes(value)});
}
void Recorder::Float(DWORD type, FLOAT value) {
    Append(type, {AsBytes(value)});
}
void Recorder::Pair(DWORD type, LONG x, LONG y) {
    // An offset would be relative to the clip in the file, so the resulting clip is recorded in
    // its place, as in Dword.
    if (type == EMR_OFFSETCLIPRGN && Placing())
        return ClipRegion(nullptr, RGN_COPY);
    Append(type, {AsBytes(POINTL{x, y})});
}

void Recorder::Scale(DWORD type, LONG xNum, LONG xDenom, LONG yNum, LONG yDenom) {
    const LONG v[4] = {xNum, xDenom, yNum, yDenom};
    Append(type, {AsBytes(v)});
}

// The type decides the layout, not mode: a SetWorldTransform record has no mode field, and the
// argument is ignored for it.
void Recorder::Transform(DWORD type, const XFORM& xform, DWORD mode) {
    if (type == EMR_SETWORLDTRANSFORM)
        Append(type, {AsBytes(xform)});
    else
        Append(type, {AsBytes(xform), AsBytes(mode)});
}

void Recorder::Rect(DWORD type, const RECTL& rect) {
    // Of the records that come through here, just the clip ones are replaced by the resulting
    // region; shapes such as rectangles are recorded as given.
    if (IsClipRecord(type) && Placing())
        return ClipRegion(nullptr, RGN_COPY);
    Append(type, {AsBytes(rect)});
}

void Recorder::RoundRect(const RECTL& box, const SIZEL& corner) {
    Append(EMR_ROUNDRECT, {AsBytes(box), AsBytes(corner)});
}

void Recorder::Arc(DWORD type, const RECTL& box, POINTL start, POINTL end) {
    Append(type, {AsBytes(box), AsBytes(start), AsBytes(end)});
}

void Recorder::AngleArc(LONG x, LONG y, DWORD radius, FLOAT start, FLOAT sweep) {
    Append(EMR_ANGLEARC, {AsBytes(POINTL{x, y}), AsBytes(radius), AsBytes(start), AsBytes(sweep)});
}

// type must be one of the 32-bit types from EMR_POLYBEZIER to EMR_POLYLINETO. A single coordinate
// outside -32768 to 32767 puts the whole record in the 32-bit form; with no points the 16-bit form
// is used.
void Recorder::Points(DWORD type, const POINT* points, DWORD count) {
    bool small = std::all_of(points, points + count, [](const POINT& p) {
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
    });
    // Right and bottom below left and top mean empty bounds. The area drawn is gathered through
    // AddBounds and AddArea and goes into the header.
    RECTL bounds{0, 0, -1, -1};
    if (small) {
        std::vector<POINTS> narrow(count);
        for (DWORD i = 0; i < count; ++i)
            narrow[i] = {static_cast<SHORT>(points[i].x), static_cast<SHORT>(points[i].y)};
        // EMR_POLYBEZIER16 .. EMR_POLYLINETO16 follow the 32-bit types in order.
        Append(type - EMR_POLYBEZIER + EMR_POLYBEZIER16,
               {AsBytes(bounds), AsBytes(count), AsBytes(narrow)});
    } else {
        Append(type, {AsBytes(bounds), AsBytes(count),
                      std::span(reinterpret_cast<const BYTE*>(points), count * sizeof(POINT))});
    }
}

// counts holds the number of points of each figure, and points must hold their sum. For counts {3,
// 4} the record says 2 figures and 7 points, then lists the counts and then 56 bytes of points.
void Recorder::PolyPoly(DWORD type, const POINT* points, const std::vector<DWORD>& counts) {
    DWORD total = 0;
    for (DWORD n : counts)
        total += n;
    RECTL bounds{0, 0, -1, -1};
    DWORD polys = static_cast<DWORD>(counts.size());
    Append(type, {AsBytes(bounds), AsBytes(polys), AsBytes(total), AsBytes(counts),
                  std::span(reinterpret_cast<const BYTE*>(points), total * sizeof(POINT))});
}

// There is one type byte per point and these come last, so that a count not divisible by four is
// evened out by Append's padding and the points stay aligned.
void Recorder::PolyDraw(const POINT* points, const BYTE* types, DWORD count) {
    RECTL bounds{0, 0, -1, -1};
    Append(EMR_POLYDRAW, {AsBytes(bounds), AsBytes(count),
                          std::span(reinterpret_cast<const BYTE*>(points), count * sizeof(POINT)),
                          std::span(types, count)});
}

void Recorder::Pixel(LONG x, LONG y, COLORREF color) {
    Append(EMR_SETPIXELV, {AsBytes(POINTL{x, y}), AsBytes(color)});
}

// Returns the number by which records name the object. On first use it takes a free slot and
// appends the creation record, so callers must ask for the handle before they append the record
// that uses it.
DWORD Recorder::HandleFor(GdiObject& object) {
    // Stock objects exist wherever the file is played. They need no slot and no creation record,
    // just their index with the top bit set: index 7 gives 0x80000007.
    int stock = StockIndexOf(&object);
    if (stock >= 0)
        return 0x80000000u | static_cast<DWORD>(stock);
    auto found = m_handles.find(&object);
    if (found != m_handles.end())
        return found->second;
    // Takes the lowest free slot, so numbers given back by Forget are used again and the handle
    // table stays small. Slot 0 is the metafile's and is never handed out.
    DWORD index = 1;
    while (index < m_used.size() && m_used[index])
        ++index;
    if (index == m_used.size())
        m_used.push_back(true);
    else
        m_used[index] = true;
    m_handles[&object] = index;
    if (auto* pen = dynamic_cast<Pen*>(&object)) {
        if (pen->extended) {
            EMREXTCREATEPEN rec{};
            rec.ihPen = index;
            // The pen has no DIB: both offsets name the end of the dashes and the two sizes stay
            // zero.
            rec.offBmi = rec.offBits = sizeof rec + pen->dashes.size() * sizeof(DWORD);
            rec.elp = {pen->style,      static_cast<DWORD>(pen->width),
                       pen->brushStyle, pen->color,
                       pen->hatch,      static_cast<DWORD>(pen->dashes.size())};
            Append(EMR_EXTCREATEPEN, {std::span(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR),
                                                sizeof rec - sizeof(EMR)),
                                      AsBytes(pen->dashes)});
        } else {
            LOGPEN lp{pen->Kind(), {pen->width, 0}, pen->color};
            Append(EMR_CREATEPEN, {AsBytes(index), AsBytes(lp)});
        }
    } else if (auto* brush = dynamic_cast<Brush*>(&object)) {
        if (!brush->packedDib.empty() || !brush->pattern.isNull()) {
            std::vector<BYTE> header, bits;
            // A 1-bit pattern in text and background colours stays one when played again.
            DWORD type = brush->monoPattern ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT;
            // A packed DIB is recorded as it was given, cut in two where its header and colour
            // table end. Otherwise the pattern image is encoded, at 1 bit for a mono pattern and
            // 24 for others.
            if (!brush->packedDib.empty()) {
                header.assign(brush->packedDib.begin(),
                              brush->packedDib.begin() + brush->dibHeaderBytes);
                bits.assign(brush->packedDib.begin() + brush->dibHeaderBytes,
                            brush->packedDib.end());
            } else {
                EncodeDib(brush->pattern, brush->monoPattern ? 1 : 24, header, bits);
            }
            // Both brush types share this layout: index, usage, then offset and size of header and
            // bits. The fixed part is 32 bytes long, so a 40-byte header puts the bits at 72.
            DWORD fixed[6] = {
                index,
                brush->usage,
                sizeof(EMRCREATEDIBPATTERNBRUSHPT),
                static_cast<DWORD>(header.size()),
                static_cast<DWORD>(sizeof(EMRCREATEDIBPATTERNBRUSHPT) + header.size()),
                static_cast<DWORD>(bits.size())};
            Append(type, {AsBytes(fixed), AsBytes(header), AsBytes(bits)});
        } else {
            LOGBRUSH lb{brush->style, brush->color, static_cast<ULONG>(brush->hatch)};
            Append(EMR_CREATEBRUSHINDIRECT, {AsBytes(index), AsBytes(lb)});
        }
    } else if (auto* font = dynamic_cast<Font*>(&object)) {
        // The long form with full name, style, script and an empty design vector.
        BYTE extra[356 - sizeof(LOGFONTW)] = {};
        const DWORD signature = 0x08007664;
        // Full name, style and script fill the first 128 + 64 + 64 = 256 bytes and stay zero. The
        // signature follows, and the last four bytes, the number of axes, are zero too.
        std::memcpy(extra + 256, &signature, sizeof signature);
        Append(EMR_EXTCREATEFONTINDIRECTW, {AsBytes(index), AsBytes(font->lf), AsBytes(extra)});
    }
    return index;
}

void Recorder::Select(GdiObject& object) {
    // The argument is evaluated first, so a creation record lands ahead of the selection.
    Dword(EMR_SELECTOBJECT, HandleFor(object));
}

// Records the deletion and frees the slot. The table is keyed by address, so a stale entry would
// give a new object at the same address the old object's number. Objects this recorder never used
// leave no record.
void Recorder::Forget(const GdiObject* object) {
    auto found = m_handles.find(object);
    if (found == m_handles.end())
        return;
    Dword(EMR_DELETEOBJECT, found->second);
    m_used[found->second] = false;
    m_handles.erase(found);
}

// Outside a placement this records the region and mode of the call. During one it records the
// context's whole effective clip with RGN_COPY, since the call's own region would ignore the clip
// around the placed picture.
void Recorder::ClipRegion(const QRegion* region, int mode) {
    QRegion effective;
    bool none = false;
    if (Placing()) {
        std::optional<QRegion> clip = m_dc.EffectiveClip();
        mode = RGN_COPY;
        none = !clip;
        if (clip)
            effective = *clip;
    } else {
        none = !region;
        if (region)
            effective = *region;
    }
    // No region and an empty region differ: the first is recorded with size 0 and no data, which
    // with RGN_COPY removes the clip, while the second is still encoded as a region.
    std::vector<BYTE> data = none ? std::vector<BYTE>() : EncodeRegionData(effective);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD m = static_cast<DWORD>(mode);
    Append(EMR_EXTSELECTCLIPRGN, {AsBytes(size), AsBytes(m), AsBytes(data)});
}

void Recorder::RegionDraw(DWORD type, const QRegion& region, const Brush* brush, QSize stroke) {
    std::vector<BYTE> data = EncodeRegionData(region);
    QRect box = region.boundingRect();
    // QRect's right() and bottom() name the last pixel, as metafile bounds do: a region 10 wide
    // from 0 gives 0 to 9.
    RECTL bounds{box.left(), box.top(), box.right(), box.bottom()};
    DWORD size = static_cast<DWORD>(data.size());
    // These two types carry no brush and return before brush is read, so it may be null for them.
    // The other types need one.
    if (type == EMR_INVERTRGN || type == EMR_PAINTRGN) {
        Append(type, {AsBytes(bounds), AsBytes(size), AsBytes(data)});
        return;
    }
    // Asked for before the record is appended, so that the brush's creation record precedes its
    // use.
    DWORD ih = HandleFor(*const_cast<Brush*>(brush));
    if (type == EMR_FRAMERGN) {
        SIZEL s{stroke.width(), stroke.height()};
        Append(type, {AsBytes(bounds), AsBytes(size), AsBytes(ih), AsBytes(s), AsBytes(data)});
    } else {
        Append(type, {AsBytes(bounds), AsBytes(size), AsBytes(ih), AsBytes(data)});
    }
}

// Shared by Blt and MaskBlt, which pass in a zeroed rec and set the operation and the DIB offsets
// themselves. Without a source, or with a null image, just the destination is filled and header
// stays empty, which the callers read as no DIB.
bool Recorder::FillBlt(const QRectF& requested, const BlitSource* given, int bitCount,
                       EMRSTRETCHBLT& rec, std::vector<BYTE>& header, std::vector<BYTE>& bits) {
    QRectF dest = requested;
    BlitSource fitted;
    const BlitSource* source = nullptr;
    if (given && !given->image.isNull()) {
        // Works on a copy, because fitting changes the source along with the destination.
        fitted = *given;
        if (!FitSourceToImage(fitted, dest))
            return false;
        source = &fitted;
    }
    EMRBITBLT& b = rec.blt;
    b.xDest = RoundSat(dest.x());
    b.yDest = RoundSat(dest.y());
    b.cxDest = RoundSat(dest.width());
    b.cyDest = RoundSat(dest.height());
    b.xformSrc = {1, 0, 0, 1, 0, 0};
    if (!source)
        return true;
    // Only the part used is stored, so the source origin in the record stays at 0, 0 and its size
    // is that of the cut picture.
    QImage picture = source->image.copy(AlignedRect(source->rect));
    // A monochrome source takes the destination's colours: index 0 becomes the text colour and
    // index 1 the background colour. This must happen before encoding, which turns indices into
    // colours.
    if (source->monoFromContext)
        picture.setColorTable(
            {ColorOf(m_dc.state.textColor).rgb(), ColorOf(m_dc.state.bkColor).rgb()});
    if (!EncodeDib(picture, bitCount, header, bits))
        return false;
    b.crBkColorSrc = source->bkColor;
    b.iUsageSrc = DIB_RGB_COLORS;
    rec.cxSrc = picture.width();
    rec.cySrc = picture.height();
    return true;
}

void Recorder::Blt(const QRectF& requested, DWORD rop, const BlitSource* source, DWORD type) {
    EMRSTRETCHBLT rec{};
    std::vector<BYTE> header, bits;
    // Only a source with alpha is kept at 32 bits; without, its fourth byte
    // would read as transparent when played.
    bool keepsAlpha = type == EMR_ALPHABLEND && (rop & (DWORD(AC_SRC_ALPHA) << 24)) && source &&
                      source->image.hasAlphaChannel();
    // For EMR_ALPHABLEND, rop holds the four bytes of the blend function with the alpha format on
    // top. So 0x01FF0000 asks for per-pixel alpha, and 0x00FF0000 does not and is stored at 24
    // bits.
    if (!FillBlt(requested, source, keepsAlpha ? 32 : 24, rec, header, bits))
        return;
    EMRBITBLT& b = rec.blt;
    b.dwRop = rop;
    // A BitBlt record has no field for the source size, so a 50 by 50 source drawn at 100 by 100
    // must become a StretchBlt. Without a source there is nothing to scale and the type stays.
    if (type == EMR_BITBLT && !header.empty() && (rec.cxSrc != b.cxDest || rec.cySrc != b.cyDest))
        type = EMR_STRETCHBLT;
    // EMRSTRETCHBLT begins with the BitBlt layout, so one struct serves both: for EMR_BITBLT the
    // source size at its end is left off.
    DWORD fixed = type == EMR_BITBLT ? sizeof(EMRBITBLT) : sizeof(EMRSTRETCHBLT);
    PlaceDib(fixed, header, bits, b.offBmiSrc, b.cbBmiSrc, b.offBitsSrc, b.cbBitsSrc);
    std::span<const BYTE> body(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR),
                               fixed - sizeof(EMR));
    Append(type, {body, AsBytes(header), AsBytes(bits)});
}

void Recorder::MaskBlt(const QRectF& requested, DWORD rop4, const BlitSource* source,
                       const QImage& mask) {
    EMRSTRETCHBLT fitted{};
    std::vector<BYTE> header, bits, maskHeader, maskBits;
    // Both pictures are encoded before anything is appended, so a failure leaves no partial
    // record.
    if (!FillBlt(requested, source, 24, fitted, header, bits) ||
        !EncodeDib(mask, 1, maskHeader, maskBits))
        return;
    EMRMASKBLT rec{};
    rec.blt = fitted.blt;
    rec.blt.dwRop = rop4;
    EMRBITBLT& b = rec.blt;
    // The mask's DIB goes right behind the source's. With no source, PlaceDib returns the offset
    // unchanged and the mask follows the fixed part.
    DWORD at =
        PlaceDib(sizeof rec, header, bits, b.offBmiSrc, b.cbBmiSrc, b.offBitsSrc, b.cbBitsSrc);
    rec.iUsageMask = DIB_RGB_COLORS;
    PlaceDib(at, maskHeader, maskBits, rec.offBmiMask, rec.cbBmiMask, rec.offBitsMask,
             rec.cbBitsMask);
    Append(EMR_MASKBLT,
           {std::span(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR), sizeof rec - sizeof(EMR)),
            AsBytes(header), AsBytes(bits), AsBytes(maskHeader), AsBytes(maskBits)});
}

void Recorder::PlgBlt(const PlacedPicture& placed) {
    const QImage& picture = placed.picture;
    EMRPLGBLT rec{};
    // Upper left, upper right and lower left; the fourth corner of a parallelogram follows from
    // these. A 10 by 20 picture maps (0, 0), (10, 0) and (0, 20).
    const QPointF corners[3] = {placed.toLogical.map(QPointF(0, 0)),
                                placed.toLogical.map(QPointF(picture.width(), 0)),
                                placed.toLogical.map(QPointF(0, picture.height()))};
    for (int i = 0; i < 3; ++i)
        rec.aptlDest[i] = {RoundSat(corners[i].x()), RoundSat(corners[i].y())};
    rec.cxSrc = picture.width();
    rec.cySrc = picture.height();
    rec.xformSrc = {1, 0, 0, 1, 0, 0};
    rec.crBkColorSrc = m_dc.state.bkColor;
    std::vector<BYTE> header, bits, maskHeader, maskBits;
    if (!EncodeDib(picture, 24, header, bits) ||
        (!placed.mask.isNull() && !EncodeDib(placed.mask, 1, maskHeader, maskBits)))
        return;
    // Qt applies the left transform first: picture to logical units, then to the device. The
    // metafile's bounds are kept in device pixels.
    QRectF box = (placed.toLogical * m_dc.ToDevice()).mapRect(QRectF(picture.rect()));
    AddArea(box);
    QRect bounds = AlignedRect(box);
    rec.rclBounds = {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()};
    rec.iUsageSrc = DIB_RGB_COLORS;
    DWORD at = PlaceDib(sizeof rec, header, bits, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                        rec.cbBitsSrc);
    if (!maskHeader.empty())
        rec.iUsageMask = DIB_RGB_COLORS;
    PlaceDib(at, maskHeader, maskBits, rec.offBmiMask, rec.cbBmiMask, rec.offBitsMask,
             rec.cbBitsMask);
    Append(EMR_PLGBLT,
           {std::span(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR), sizeof rec - sizeof(EMR)),
            AsBytes(header), AsBytes(bits), AsBytes(maskHeader), AsBytes(maskBits)});
}

void Recorder::FloodFill(POINT at, COLORREF color, UINT mode) {
    POINTL start{at.x, at.y};
    DWORD m = mode;
    Append(EMR_EXTFLOODFILL, {AsBytes(start), AsBytes(color), AsBytes(m)});
}

void Recorder::Gradient(const QRect& bounds, std::span<const TRIVERTEX> vertices,
                        std::span<const ULONG> indices, ULONG mode) {
    RECTL box{bounds.left(), bounds.top(), bounds.right(), bounds.bottom()};
    // The second number counts figures, not indices: 6 indices are 2 triangles or 3 rectangles.
    const DWORD counts[3] = {
        static_cast<DWORD>(vertices.size()),
        static_cast<DWORD>(indices.size() / (mode == GRADIENT_FILL_TRIANGLE ? 3 : 2)), mode};
    Append(EMR_GRADIENTFILL, {AsBytes(box), AsBytes(counts), AsBytes(vertices), AsBytes(indices)});
}

// A DIB record: the fixed part, then the header padded to 4 bytes, then the bits.
template <class T>
void Recorder::AppendDib(DWORD type, T rec, std::span<const BYTE> header,
                         std::span<const BYTE> bits) {
    // The header here comes from the caller and may have an odd length. One of 18 bytes is padded
    // with 2, so the bits start 20 bytes after the fixed part, while the recorded header size
    // stays 18.
    std::size_t padded = (header.size() + 3) / 4 * 4;
    // rec is a copy, so the caller's fixed part keeps its own offsets.
    rec.offBmiSrc = sizeof rec;
    rec.cbBmiSrc = static_cast<DWORD>(header.size());
    rec.offBitsSrc = static_cast<DWORD>(sizeof rec + padded);
    rec.cbBitsSrc = static_cast<DWORD>(bits.size());
    std::vector<BYTE> pad(padded - header.size(), 0);
    Append(type,
           {std::span(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR), sizeof rec - sizeof(EMR)),
            header, AsBytes(pad), bits});
}

void Recorder::DibBits(const EMRSTRETCHDIBITS& fixed, std::span<const BYTE> header,
                       std::span<const BYTE> bits) {
    AppendDib(EMR_STRETCHDIBITS, fixed, header, bits);
}

void Recorder::SetDibBits(const EMRSETDIBITSTODEVICE& fixed, std::span<const BYTE> header,
                          std::span<const BYTE> bits) {
    AppendDib(EMR_SETDIBITSTODEVICE, fixed, header, bits);
}

void Recorder::Text(POINT at, UINT options, const RECT* rect, std::span<const WCHAR> text,
                    std::span<const INT> dx, FLOAT exScale, FLOAT eyScale) {
    EMREXTTEXTOUTW rec{};
    rec.rclBounds = {0, 0, -1, -1};
    rec.iGraphicsMode = static_cast<DWORD>(m_dc.state.graphicsMode);
    rec.exScale = exScale;
    rec.eyScale = eyScale;
    rec.emrtext.ptlReference = at;
    rec.emrtext.nChars = static_cast<DWORD>(text.size());
    rec.emrtext.fOptions = options;
    if (rect)
        rec.emrtext.rcl = *rect;
    // The spacing values after the text must be aligned: 3 characters take 6 bytes, padded to 8.
    std::size_t textBytes = (text.size() * sizeof(WCHAR) + 3) / 4 * 4;
    rec.emrtext.offString = sizeof rec;
    // Offset 0 says that no spacing was given.
    rec.emrtext.offDx = dx.empty() ? 0 : static_cast<DWORD>(sizeof rec + textBytes);
    std::vector<BYTE> padded(textBytes, 0);
    if (!text.empty())
        std::memcpy(padded.data(), text.data(), text.size() * sizeof(WCHAR));
    Append(EMR_EXTTEXTOUTW,
           {std::span(reinterpret_cast<const BYTE*>(&rec) + sizeof(EMR), sizeof rec - sizeof(EMR)),
            AsBytes(padded), std::span(reinterpret_cast<const BYTE*>(dx.data()), dx.size_bytes())});
}

void Recorder::Comment(std::span<const BYTE> data) {
    // The size recorded is the true length, since the record's own size includes padding: 5 bytes
    // of data make a 20-byte record that still says 5.
    DWORD size = static_cast<DWORD>(data.size());
    Append(EMR_GDICOMMENT, {AsBytes(size), data});
}

void Recorder::AddArea(const QRectF& device) {
    QRectF r = device.normalized();
    if (r.isEmpty())
        return;
    // Turns outer edges into last pixels: an area from 0 to 10 covers pixels 0 to 9. An area
    // narrower than one pixel collapses to its left or top edge instead of turning inside out.
    AddBounds(QRectF(r.topLeft(), QPointF(std::max(r.left(), r.right() - 1),
                                          std::max(r.top(), r.bottom() - 1))));
}

// The first area is taken whole, even a single point at the origin, so a flag rather than an empty
// rectangle marks that nothing was drawn yet.
void Recorder::AddBounds(const QRectF& device) {
    QRectF r = device.normalized();
    if (!m_hasBounds) {
        m_bounds = r;
        m_hasBounds = true;
        return;
    }
    // united() ignores empty rectangles; single points and lines count here.
    m_bounds.setLeft(std::min(m_bounds.left(), r.left()));
    m_bounds.setTop(std::min(m_bounds.top(), r.top()));
    m_bounds.setRight(std::max(m_bounds.right(), r.right()));
    m_bounds.setBottom(std::max(m_bounds.bottom(), r.bottom()));
}

// Finishes the recording and may be called just once, as the buffer is moved out at the end.
// Returns null if the file can't be written.
HENHMETAFILE Recorder::Close() {
    // No palette entries, the offset where they would start, and the record's size again as its
    // last four bytes, which lets a reader find this record from the end of the file.
    const DWORD eof[3] = {0, sizeof(EMREOF) - sizeof(DWORD), sizeof(EMREOF)};
    m_placed = true; // the end record needs no placement
    {
        std::size_t at = m_bytes.size();
        EMR emr{EMR_EOF, sizeof(EMREOF)};
        m_bytes.resize(at + sizeof(EMREOF));
        std::memcpy(m_bytes.data() + at, &emr, sizeof emr);
        std::memcpy(m_bytes.data() + at + sizeof emr, eof, sizeof eof);
        ++m_records;
    }
    ENHMETAHEADER h{};
    h.iType = EMR_HEADER;
    std::size_t descBytes = (m_description.size() * sizeof(WCHAR) + 3) / 4 * 4;
    h.nSize = static_cast<DWORD>(sizeof h + descBytes);
    // Bounds name the first and last pixel touched, both included.
    QRect b = !m_hasBounds ? QRect()
                           : QRect(QPoint(FloorSat(m_bounds.left()), FloorSat(m_bounds.top())),
                                   QPoint(CeilSat(m_bounds.right()), CeilSat(m_bounds.bottom())));
    h.rclBounds =
        !m_hasBounds ? RECTL{0, 0, -1, -1} : RECTL{b.left(), b.top(), b.right(), b.bottom()};
    // At least 1 each, since the pixel counts are divisors below.
    int px = std::max(1, m_dc.DeviceCaps(HORZRES)), py = std::max(1, m_dc.DeviceCaps(VERTRES));
    int mmx = std::max(1, m_dc.DeviceCaps(HORZSIZE)), mmy = std::max(1, m_dc.DeviceCaps(VERTSIZE));
    if (m_hasFrame) {
        h.rclFrame = m_frame;
    } else {
        auto toFrame = [](int v, int mm, int pxs) {
            return RoundSat(double(v) * mm * 100.0 / pxs);
        };
        // The frame is in hundredths of a millimetre and reaches the outer edge of the last pixel,
        // hence the + 1. On a device of 1920 pixels and 508 mm, pixel edge 960 lies at 960 * 508 *
        // 100 / 1920 = 25400. With nothing drawn the frame is all zeros.
        h.rclFrame = {toFrame(b.left(), mmx, px), toFrame(b.top(), mmy, py),
                      toFrame(b.right() + 1, mmx, px), toFrame(b.bottom() + 1, mmy, py)};
    }
    h.dSignature = ENHMETA_SIGNATURE;
    h.nVersion = ENHMETA_VERSION;
    h.nBytes = static_cast<DWORD>(m_bytes.size());
    h.nRecords = m_records;
    // The table never shrinks, so this is the largest number of slots in use at once, slot 0
    // included, held to what the 16-bit field can take.
    h.nHandles = static_cast<WORD>(std::min<std::size_t>(m_used.size(), 0xFFFF));
    h.nDescription = static_cast<DWORD>(m_description.size());
    h.offDescription = m_description.empty() ? 0 : sizeof h;
    h.szlDevice = {px, py};
    h.szlMillimeters = {mmx, mmy};
    h.szlMicrometers = {mmx * 1000, mmy * 1000};
    // Goes over the space the constructor reserved. It can't be written sooner, as the sizes and
    // counts include the end record.
    std::memcpy(m_bytes.data(), &h, sizeof h);
    if (!m_description.empty())
        std::memcpy(m_bytes.data() + sizeof h, m_description.data(),
                    m_description.size() * sizeof(WCHAR));
    {
        // Leaves the registry before the buffer is written out and moved, so that an object
        // deleted from here on can't append to it.
        std::lock_guard lock(g_recordersMutex);
        g_recorders.erase(this);
    }
    // Written before the move, which empties m_bytes.
    if (!m_fileName.empty() && !WriteBytesToFile(m_fileName.c_str(), m_bytes))
        return nullptr;
    return AdoptEnhMetaFileBytes(std::move(m_bytes));
}

// The lock is held throughout, and a recorder's destructor needs it too, so none can vanish during
// the loop.
void ForgetRecordedObject(const GdiObject* object) {
    std::lock_guard lock(g_recordersMutex);
    for (Recorder* recorder : g_recorders)
        recorder->Forget(object);
}

} // namespace orvella::gdi

using namespace orvella::gdi;

namespace {

// The description as the header holds it: each part ends in a zero, and a
// final zero closes the list.
std::vector<WCHAR> DescriptionOf(std::initializer_list<LPCSTR> parts) {
    // Parts must not be null. "Ab" and "C" become A, b, 0, C, 0, 0: six characters.
    std::vector<WCHAR> desc;
    for (LPCSTR part : parts) {
        // By way of unsigned char, so that byte 0xE9 becomes 0x00E9 and not 0xFFE9 where char is
        // signed.
        for (const char* p = part; *p; ++p)
            desc.push_back(static_cast<unsigned char>(*p));
        desc.push_back(0);
    }
    desc.push_back(0);
    return desc;
}

// Makes a metafile context with the resolution and physical size of the reference, or of the
// screen when reference is null. An unknown reference returns null.
HDC CreateRecordingDC(HDC reference, LPCSTR fileName, const RECT* frame, std::vector<WCHAR> desc) {
    // The file is made at once, so that a path that cannot be written fails
    // here rather than losing the whole recording when it is closed.
    if (fileName && *fileName && !WriteBytesToFile(fileName, {}))
        return nullptr;
    std::shared_ptr<DeviceContext> ref;
    HDC desktop = nullptr;
    if (reference) {
        ref = FindDC(reference);
        if (!ref)
            return nullptr;
    } else {
        desktop = GetDC(nullptr);
        ref = FindDC(desktop);
    }
    auto dc = std::make_shared<DeviceContext>(DcKind::Metafile, ref->DeviceCaps(HORZRES),
                                              ref->DeviceCaps(VERTRES), ref->DeviceCaps(LOGPIXELSX),
                                              ref->DeviceCaps(LOGPIXELSY));
    dc->widthMm = ref->DeviceCaps(HORZSIZE);
    dc->heightMm = ref->DeviceCaps(VERTSIZE);
    if (desktop)
        DeleteDC(desktop);
    // The recorder keeps a reference to the context, so the context must exist first. It also owns
    // the recorder, which therefore can't outlive it.
    dc->recorder =
        std::make_unique<Recorder>(*dc, fileName ? fileName : "", frame, std::move(desc));
    return AddDC(dc);
}

} // namespace

// A null description leaves the header without one, while an empty string is recorded as two
// zeros.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description) {
    // Only up to the first zero: whether a second part follows is not
    // something a bare pointer can tell.
    return CreateRecordingDC(reference, fileName, frame,
                             description ? DescriptionOf({description}) : std::vector<WCHAR>{});
}

namespace orvella::gdi {

HDC CreateEnhMetaFileWithTitle(HDC reference, LPCSTR fileName, const RECT* frame,
                               LPCSTR application, LPCSTR title) {
    // Both parts are required, though either may be an empty string.
    if (!application || !title) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRecordingDC(reference, fileName, frame, DescriptionOf({application, title}));
}

} // namespace orvella::gdi

// Ends the recording and destroys the context, whether or not Close succeeds, so hdc can't be used
// for another try.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    if (!dc->recorder) {
        ReportWrongHandle();
        return nullptr;
    }
    HENHMETAFILE result = dc->recorder->Close();
    // Kept because the clean-up that follows may change the last error, and a failed Close must
    // still report its own reason.
    DWORD error = GetLastError();
    dc->recorder.reset();
    DeleteDC(hdc);
    if (!result)
        SetLastError(error);
    return result;
}

// Succeeds on an ordinary context too, where the comment is dropped. Null data is accepted with
// size 0 and records an empty comment.
BOOL GdiComment(HDC hdc, UINT size, const BYTE* data) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!data && size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->recorder)
        dc->recorder->Comment(std::span(data, size));
    return TRUE;
}
