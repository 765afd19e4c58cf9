// Records that paint regions, bitmaps and gradients.
#include "platform/dib/dib_decode.h"
#include "platform/gdi/bitblt.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dib_info.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/gdi/parallelogram_blit.h"
#include "platform/gdi/playback_handlers.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/region.h"
#include "platform/gdi/xform.h"

#include <cstring>

namespace orvella::gdi::play {
namespace {

// Decodes a bitmap from two slices of the record, the header and the bits. out is written only on
// success, and its rect then covers the whole image; callers narrow it to the part the record
// names and set the background colour themselves.
bool DecodeRecordDib(const emf::Record& r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits,
                     DWORD usage, dib::AlphaUse alpha, BlitSource& out) {
    emf::Bytes header = r.Slice(offBmi, cbBmi);
    emf::Bytes bits = r.Slice(offBits, cbBits);
    if (header.empty())
        return false;
    DibInfo info;
    if (!ReadDibInfoBytes(header, usage, info))
        return false;
    dib::DecodeOptions options;
    options.usage = usage;
    options.alpha = alpha;
    // Limits the size a header may claim by the compression and the number of bytes really
    // present, so a small record cannot ask for a huge image.
    options.maxPixels = PixelLimit(info.layout.compression, bits.size());
    dib::DecodedDib decoded;
    if (!dib::DecodeDibBits(info.layout, bits, options, decoded))
        return false;
    out.image = decoded.image;
    out.rect = QRectF(0, 0, decoded.image.width(), decoded.image.height());
    return true;
}

// A blit of record pixels, recorded again on a metafile context as the
// record had it: a key colour or blend function in rop for those types.
PlayResult Blit(const PlayTarget& t, const QRectF& dest, BlitSource source, DWORD type, DWORD rop) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    // Points at the local copy, so the keying below also changes what BlitToContext receives
    // through the same source.
    const BlitSource* given = source.image.isNull() ? nullptr : &source;
    // Recorded before the source and rop are altered: the new record needs the original pixels and
    // the key colour or blend function. A stretch is written as EMR_BITBLT.
    if (dc->recorder) {
        dc->recorder->AddArea(dc->ToDevice().mapRect(dest));
        dc->recorder->Blt(dest, rop, given, type == EMR_STRETCHBLT ? EMR_BITBLT : type);
    }
    double opacity = 1.0;
    if (type == EMR_TRANSPARENTBLT) {
        // For this type rop holds the key colour. Once the matching pixels are removed, what
        // remains is a plain copy.
        source.image = KeyOut(source.image, rop);
        rop = SRCCOPY;
    } else if (type == EMR_ALPHABLEND) {
        BLENDFUNCTION blend;
        // The four bytes of rop are the blend function itself. 0x01800000 has the constant alpha
        // 0x80 in its third byte, so opacity is 128 / 255, about 0.5.
        std::memcpy(&blend, &rop, sizeof blend);
        opacity = blend.SourceConstantAlpha / 255.0;
        rop = SRCCOPY;
    }
    QPainter* painter = dc->Painter();
    // The painter is null on a context that only records or measures.
    if (painter)
        painter->setOpacity(opacity);
    BOOL ok = BlitToContext(*dc, dest, given ? &source : nullptr, rop);
    // The painter is used again by later records, which must not inherit this opacity.
    if (painter)
        painter->setOpacity(1.0);
    return Result(ok);
}

} // namespace

PlayResult RegionPaint(const PlayTarget& t, const emf::Record& r) {
    DWORD type = r.Type();
    // The three layouts share their beginning and differ in length. Only the part the type has is
    // copied; the rest of rec stays zero, so an invert or paint record reads as brush index 0,
    // which those cases ignore.
    std::size_t fixed = type == EMR_FRAMERGN  ? sizeof(EMRFRAMERGN)
                        : type == EMR_FILLRGN ? sizeof(EMRFILLRGN)
                                              : sizeof(EMRINVERTRGN);
    EMRFRAMERGN rec{};
    std::memcpy(&rec, r.Data(), fixed);
    QRegion region;
    // The region data follows directly after the fixed part, so a wrong length above would decode
    // it from the wrong place.
    emf::Bytes data = r.Slice(fixed, rec.cbRgnData);
    if (data.empty() || !DecodeRegionData(data, region))
        return PlayResult::Bad;
    HRGN handle = CreateRegionFrom(region);
    if (!handle)
        return PlayResult::Failed;
    BOOL ok = FALSE;
    auto brush = static_cast<HBRUSH>(ObjectAt(t, rec.ihBrush));
    switch (type) {
    case EMR_FILLRGN:
        ok = brush && FillRgn(t.hdc, handle, brush);
        break;
    case EMR_FRAMERGN:
        ok = brush && FrameRgn(t.hdc, handle, brush, rec.szlStroke.cx, rec.szlStroke.cy);
        break;
    case EMR_INVERTRGN:
        ok = InvertRgn(t.hdc, handle);
        break;
    default:
        ok = PaintRgn(t.hdc, handle);
        break;
    }
    // The region handle exists just for this call; no table entry refers to it, so it must be
    // deleted here.
    DeleteObject(handle);
    return Result(ok);
}

PlayResult BitBltRecord(const PlayTarget& t, const emf::Record& r) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    EMRSTRETCHBLT rec{};
    // EMRBITBLT is the beginning of EMRSTRETCHBLT. For the shorter record only that much is
    // copied, and the source size stays zero.
    std::memcpy(&rec, r.Data(), r.Type() == EMR_BITBLT ? sizeof(EMRBITBLT) : sizeof(EMRSTRETCHBLT));
    const EMRBITBLT& b = rec.blt;
    QRectF dest(b.xDest, b.yDest, b.cxDest, b.cyDest);
    if (b.cbBmiSrc == 0) {
        // Without a bitmap, plain and stretched blits can still run operations that use just the
        // brush and the destination. Blending and keying have nothing to work on.
        if (r.Type() != EMR_BITBLT && r.Type() != EMR_STRETCHBLT)
            return PlayResult::Failed;
        return Blit(t, dest, {}, r.Type(), b.dwRop);
    }
    bool alpha = r.Type() == EMR_ALPHABLEND;
    BLENDFUNCTION blend{};
    std::memcpy(&blend, &b.dwRop, sizeof blend);
    // The alpha channel counts only if a blend record asks for it; in other cases the fourth byte
    // of a 32-bit pixel is ignored.
    dib::AlphaUse use = alpha && (blend.AlphaFormat & AC_SRC_ALPHA) ? dib::AlphaUse::Premultiplied
                                                                    : dib::AlphaUse::Opaque;
    BlitSource source;
    if (!DecodeRecordDib(r, b.offBmiSrc, b.cbBmiSrc, b.offBitsSrc, b.cbBitsSrc, b.iUsageSrc, use,
                         source))
        return PlayResult::Failed;
    QTransform x = FromXform(b.xformSrc);
    // A plain blit has no source size of its own and takes that of the destination.
    QSizeF size =
        r.Type() == EMR_BITBLT ? QSizeF(b.cxDest, b.cyDest) : QSizeF(rec.cxSrc, rec.cySrc);
    source.rect = x.mapRect(QRectF(QPointF(b.xSrc, b.ySrc), size));
    source.bkColor = b.crBkColorSrc;
    return Blit(t, dest, std::move(source), r.Type(), b.dwRop);
}

PlayResult MaskBltRecord(const PlayTarget& t, const emf::Record& r) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    EMRMASKBLT rec;
    r.Fixed(rec);
    const EMRBITBLT& b = rec.blt;
    BlitSource source, mask;
    // A source that is absent or cannot be decoded is treated as no source, and the operation goes
    // on with the brush and the destination.
    bool hasSource =
        b.cbBmiSrc && DecodeRecordDib(r, b.offBmiSrc, b.cbBmiSrc, b.offBitsSrc, b.cbBitsSrc,
                                      b.iUsageSrc, dib::AlphaUse::Opaque, source);
    QRectF dest(b.xDest, b.yDest, b.cxDest, b.cyDest);
    if (hasSource) {
        // A masked blit does not stretch, so the source part has the destination's size.
        source.rect = QRectF(b.xSrc, b.ySrc, b.cxDest, b.cyDest);
        source.bkColor = b.crBkColorSrc;
    }
    // The mask is as large as the destination: beyond any page it is refused.
    if (b.cxDest <= 0 || b.cyDest <= 0 || b.cxDest > (1 << 15) || b.cyDest > (1 << 15))
        return PlayResult::Failed;
    if (!rec.cbBmiMask ||
        !DecodeRecordDib(r, rec.offBmiMask, rec.cbBmiMask, rec.offBitsMask, rec.cbBitsMask,
                         rec.iUsageMask, dib::AlphaUse::Opaque, mask))
        return Blit(t, dest, hasSource ? source : BlitSource{}, EMR_BITBLT, b.dwRop & 0x00FFFFFF);
    // Cuts the mask to the destination's size, starting at the record's mask offset, so that mask
    // and destination pixels correspond one to one.
    QImage monoMask = MonoMask(mask.image.copy(rec.xMask, rec.yMask, b.cxDest, b.cyDest));
    DWORD fore = b.dwRop & 0x00FFFFFF;
    // The top byte of dwRop selects the background operation and is moved to where a normal one
    // has its index. 0xAACC0020 gives fore 0x00CC0020, a source copy, and back the index byte AA,
    // which keeps the destination.
    DWORD back = ((b.dwRop >> 8) & 0x00FF0000) | 0x0000AA29;
    if (dc->recorder) {
        dc->recorder->AddArea(dc->ToDevice().mapRect(dest));
        // Gets the whole dwRop, since both operations must survive in the new record.
        dc->recorder->MaskBlt(dest, b.dwRop, hasSource ? &source : nullptr, monoMask);
    }
    return Result(BlitToContext(*dc, dest, hasSource ? &source : nullptr, fore, &monoMask, back));
}

PlayResult PlgBltRecord(const PlayTarget& t, const emf::Record& r) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    EMRPLGBLT rec;
    r.Fixed(rec);
    BlitSource source, mask;
    if (!rec.cbBmiSrc ||
        !DecodeRecordDib(r, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc, rec.cbBitsSrc,
                         rec.iUsageSrc, dib::AlphaUse::Opaque, source))
        return PlayResult::Failed;
    bool masked = rec.cbBmiMask != 0;
    if (masked && !DecodeRecordDib(r, rec.offBmiMask, rec.cbBmiMask, rec.offBitsMask,
                                   rec.cbBitsMask, rec.iUsageMask, dib::AlphaUse::Opaque, mask))
        return PlayResult::Failed;
    QTransform x = FromXform(rec.xformSrc);
    // Both corners mapped, so that a negative size still mirrors.
    source.rect =
        QRectF(x.map(QPointF(rec.xSrc, rec.ySrc)),
               x.map(QPointF(double(rec.xSrc) + rec.cxSrc, double(rec.ySrc) + rec.cySrc)));
    source.bkColor = rec.crBkColorSrc;
    std::array<QPointF, 3> corners;
    for (int i = 0; i < 3; ++i)
        corners[i] = QPointF(rec.aptlDest[i].x, rec.aptlDest[i].y);
    BlitToCorners(*dc, corners, source, masked ? &mask.image : nullptr,
                  QPoint(rec.xMask, rec.yMask));
    return PlayResult::Done;
}

PlayResult StretchDibRecord(const PlayTarget& t, const emf::Record& r) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    EMRSTRETCHDIBITS rec;
    r.Fixed(rec);
    DibInfo info;
    emf::Bytes header = r.Slice(rec.offBmiSrc, rec.cbBmiSrc);
    // An operation such as PATCOPY reads no source, so its record may lack a header; info then
    // stays as constructed.
    bool usesSource = dib::RopUsesSource(dib::RopIndex(rec.dwRop));
    if (usesSource && (header.empty() || !ReadDibInfoBytes(header, rec.iUsageSrc, info)))
        return PlayResult::Failed;
    emf::Bytes bits = r.Slice(rec.offBitsSrc, rec.cbBitsSrc);
    int n = StretchDibChecked(t.hdc, rec.xDest, rec.yDest, rec.cxDest, rec.cyDest, rec.xSrc,
                              rec.ySrc, rec.cxSrc, rec.cySrc, info, bits, rec.dwRop);
    return Result(n != 0);
}

PlayResult SetDibRecord(const PlayTarget& t, const emf::Record& r) {
    auto dc = FindDC(t.hdc);
    if (!dc)
        return PlayResult::Failed;
    EMRSETDIBITSTODEVICE rec;
    r.Fixed(rec);
    DibInfo info;
    emf::Bytes header = r.Slice(rec.offBmiSrc, rec.cbBmiSrc);
    if (header.empty() || !ReadDibInfoBytes(header, rec.iUsageSrc, info))
        return PlayResult::Failed;
    emf::Bytes bits = r.Slice(rec.offBitsSrc, rec.cbBitsSrc);
    // Checked before the casts below, where -1 would become 4294967295.
    if (rec.cxSrc < 0 || rec.cySrc < 0)
        return PlayResult::Failed;
    int n = SetDibitsChecked(t.hdc, rec.xDest, rec.yDest, static_cast<DWORD>(rec.cxSrc),
                             static_cast<DWORD>(rec.cySrc), rec.xSrc, rec.ySrc, rec.iStartScan,
                             rec.cScans, info, bits);
    return Result(n != 0);
}

PlayResult GradientRecord(const PlayTarget& t, const emf::Record& r) {
    EMRGRADIENTFILL rec;
    r.Fixed(rec);
    // A triangle names three vertices, a gradient rectangle two opposite corners.
    const DWORD corners = rec.ulMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    std::vector<TRIVERTEX> vertices;
    std::vector<ULONG> indices;
    // The limits come first, because they keep the products below small: at most 65536 * 3
    // indices. The indices follow the vertices directly; four vertices of 16 bytes put them 64
    // bytes after the fixed part, and two triangles then read six values.
    if (rec.nVer > (1u << 16) || rec.nTri > (1u << 16) ||
        !r.Array(sizeof rec, rec.nVer, vertices) ||
        !r.Array(sizeof rec + rec.nVer * sizeof(TRIVERTEX), rec.nTri * corners, indices))
        return PlayResult::Bad;
    return Result(
        GradientFill(t.hdc, vertices.data(), rec.nVer, indices.data(), rec.nTri, rec.ulMode));
}

} // namespace orvella::gdi::play
