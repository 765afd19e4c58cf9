/*
 * Plays enhanced metafiles onto a device context or hands their records to a callback. Play is the
 * shared core: PlaySession saves the context and sets the starting state, the record walk feeds
 * PlayRecord or the callback, and the session's End puts the saved state back. PlayEnhMetaFile may
 * instead go through PlayThroughPixels, which plays onto an image and draws that image on the
 * target. The handle table made in Play is shared by the records of one playback.
 */
#include "platform/gdi/playback.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/playback_records.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/gdi/state.h"
#include "platform/kernel/last_error.h"

#include <QPaintEngine>
#include <vector>

using namespace orvella::gdi;
namespace emf = orvella::emf;

namespace {

// Metafile device pixels to the logical rectangle of the target: the frame
// (hundredths of a millimetre) scaled onto rect.
QTransform Placement(const ENHMETAHEADER& h, const RECT& rect) {
    // The reference device's pixels per millimetre, or 96 pixels to the inch if the header gives
    // no size. With 1920 pixels over 508 mm, a frame edge at 2540 (25.4 mm) falls on pixel 96; a
    // target 192 units wide then gives a scale of 2.
    double pxPerMmX =
        h.szlMillimeters.cx > 0 ? double(h.szlDevice.cx) / h.szlMillimeters.cx : 96 / 25.4;
    double pxPerMmY =
        h.szlMillimeters.cy > 0 ? double(h.szlDevice.cy) / h.szlMillimeters.cy : 96 / 25.4;
    QRectF frame(QPointF(h.rclFrame.left * pxPerMmX / 100, h.rclFrame.top * pxPerMmY / 100),
                 QPointF(h.rclFrame.right * pxPerMmX / 100, h.rclFrame.bottom * pxPerMmY / 100));
    // An empty frame falls back to the bounds, whose right and bottom pixels are inclusive, hence
    // the added 1.
    if (frame.width() <= 0 || frame.height() <= 0)
        frame = QRectF(QPointF(h.rclBounds.left, h.rclBounds.top),
                       QPointF(h.rclBounds.right + 1, h.rclBounds.bottom + 1));
    double sx = frame.width() > 0 ? (rect.right - rect.left) / frame.width() : 1;
    double sy = frame.height() > 0 ? (rect.bottom - rect.top) / frame.height() : 1;
    // Applied from left to right: the frame's corner moves to the origin, is scaled there, then
    // moves to the rectangle. A rectangle with right less than left gives a negative scale and so
    // mirrors.
    return QTransform::fromTranslate(-frame.left(), -frame.top()) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(rect.left, rect.top);
}

// Puts the context into the state a metafile starts from, inside a save the
// playback undoes at the end.
struct PlaySession {
    HDC hdc = nullptr;
    // Stays null when Begin was not called or found no context, which makes End do nothing.
    std::shared_ptr<DeviceContext> dc;
    // The level SaveDC returned, counted from 1: the caller's state is at saved[level - 1].
    std::size_t level = 0;
    // The floor of an enclosing playback, put back by End so that playbacks can nest.
    std::size_t outerFloor = 0;

    bool Begin(HDC target, const ENHMETAHEADER& header, const RECT& rect) {
        hdc = target;
        dc = FindDC(target);
        if (!dc)
            return false;
        // The transform and clip are taken before anything is reset, since both depend on the
        // caller's state. They become the base and metaClip under which the metafile sets its own
        // transform and clip.
        QTransform base = Placement(header, rect) * dc->ToDevice();
        std::optional<QRegion> outerClip = dc->EffectiveClip();
        level = static_cast<std::size_t>(SaveDC(target));
        outerFloor = dc->playbackFloor;
        dc->playbackFloor = level;
        DcState& s = dc->state;
        s.base = base;
        s.world.reset();
        s.mapMode = MM_TEXT;
        s.windowOrg = s.viewportOrg = QPoint(0, 0);
        s.windowExt = s.viewportExt = QSize(1, 1);
        s.graphicsMode = GM_ADVANCED;
        s.position = QPointF(0, 0);
        s.metaClip = outerClip;
        // Taken over only as a complete set; otherwise the context keeps its own reference sizes.
        if (header.szlDevice.cx > 0 && header.szlDevice.cy > 0 && header.szlMillimeters.cx > 0 &&
            header.szlMillimeters.cy > 0) {
            s.referencePixels = QSize(header.szlDevice.cx, header.szlDevice.cy);
            s.referenceMm = QSize(header.szlMillimeters.cx, header.szlMillimeters.cy);
        }
        s.clip.reset();
        // The path lies outside DcState, so the save does not cover it; it is emptied here and
        // again in End.
        dc->path = Path{};
        dc->ClipChanged();
        // Attributes go through the calls so that a recording target keeps them.
        SetTextColor(target, RGB(0, 0, 0));
        SetBkColor(target, RGB(255, 255, 255));
        SetBkMode(target, OPAQUE);
        SetTextAlign(target, TA_LEFT | TA_TOP);
        SetROP2(target, R2_COPYPEN);
        SetPolyFillMode(target, ALTERNATE);
        SetStretchBltMode(target, BLACKONWHITE);
        SetArcDirection(target, AD_COUNTERCLOCKWISE);
        SelectObject(target, GetStockObject(BLACK_PEN));
        SelectObject(target, GetStockObject(WHITE_BRUSH));
        SelectObject(target, GetStockObject(SYSTEM_FONT));
        return true;
    }

    void End() {
        if (!dc)
            return;
        // The metafile may leave saves of its own open. With level 3 and five states saved, the
        // result is 3 - 5 - 1 = -3, which undoes its two saves and the session's; when balanced it
        // is -1.
        int relative = static_cast<int>(level) - static_cast<int>(dc->saved.size()) - 1;
        if (dc->recorder)
            dc->recorder->Dword(EMR_RESTOREDC, static_cast<DWORD>(relative));
        dc->state = dc->saved[level - 1];
        dc->saved.resize(level - 1);
        dc->playbackFloor = outerFloor;
        dc->path = Path{};
        dc->ClipChanged();
    }
};

// With a proc, records go to the callback and nothing is drawn here; without one, PlayRecord draws
// them. A null hdc walks the records with no session.
BOOL Play(HDC hdc, HENHMETAFILE hemf, const RECT* rect, ENHMFENUMPROC proc, LPVOID data) {
    auto file = FindEnhMetaFile(hemf);
    if (!file)
        return FALSE;
    if (hdc && !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    PlaySession session;
    if (hdc && !session.Begin(hdc, file->header, *rect))
        return FALSE;
    // Holds at least one entry, so that data() points at a real slot even if the header counts no
    // handles.
    std::vector<HGDIOBJ> handles(std::max<std::size_t>(1, file->header.nHandles), nullptr);
    PlayTarget target{hdc, handles.data(), static_cast<UINT>(handles.size())};
    bool ok = true;
    emf::WalkEnd end = emf::WalkRecords(
        emf::Bytes(file->bytes.data(), file->bytes.size()), [&](const emf::Record& r) {
            if (proc) {
                auto* record = reinterpret_cast<const ENHMETARECORD*>(r.Data());
                // A callback returning 0 stops the walk and makes the whole call return FALSE.
                if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(handles.data()), record,
                          static_cast<int>(handles.size()), reinterpret_cast<LPARAM>(data))) {
                    ok = false;
                    return false;
                }
                return true;
            }
            if (!hdc)
                return true;
            // Bad alone ends the playback. A record that merely failed is passed over, so one
            // picture that cannot be drawn does not lose the rest of the page.
            if (PlayRecord(target, r) == PlayResult::Bad) {
                ok = false;
                return false;
            }
            return true;
        });
    // Deletes what the metafile created and did not delete itself, including objects a callback
    // put into the table through PlayEnhMetaFileRecord.
    for (HGDIOBJ object : handles)
        if (object)
            DeleteObject(object);
    session.End();
    if (end == emf::WalkEnd::Malformed || end == emf::WalkEnd::Truncated)
        ok = false;
    if (!ok)
        SetLastError(ERROR_INVALID_DATA);
    return ok ? TRUE : FALSE;
}

// Printers and vector devices draw only plain copies and fills: a page with
// other raster operations is drawn on pixels first, at the device's
// resolution (halved until it fits), then placed as one image.
bool NeedsPixels(const DeviceContext& dc, const EnhMetaFile& file) {
    if (dc.Kind() != DcKind::Device || !dc.device || !file.needsPixels)
        return false;
    // A raster engine can combine pixels directly and needs no detour; without an engine there is
    // nothing to decide on.
    QPaintEngine* engine = dc.device->paintEngine();
    return engine && engine->type() != QPaintEngine::Raster;
}

BOOL PlayThroughPixels(DeviceContext& dc, HENHMETAFILE hemf, const RECT& rect) {
    constexpr double kMaxPixels = 64.0 * 1024 * 1024;
    QRectF target = dc.ToDevice().mapRect(
        QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)));
    QRectF visible = target & QRectF(QPointF(0, 0), QSizeF(dc.DeviceSize()));
    if (visible.isEmpty())
        return TRUE;
    // 10000 by 14000 pixels make 140 million, above the limit of about 67 million, so scale
    // becomes 0.5 and the image 5000 by 7000.
    double scale = 1;
    while (visible.width() * visible.height() * scale * scale > kMaxPixels)
        scale /= 2;
    QImage pixels(std::max(1, CeilSat(visible.width() * scale)),
                  std::max(1, CeilSat(visible.height() * scale)), QImage::Format_RGB32);
    if (pixels.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // The raster operations work against a white page, not against what the target already shows.
    pixels.fill(Qt::white);
    HDC raster = CreateDCForPaintDevice(&pixels, pixels.width(), pixels.height(),
                                        dc.DeviceCaps(LOGPIXELSX), dc.DeviceCaps(LOGPIXELSY));
    SetAntialiasing(raster, dc.antialias);
    // The page's rectangle in the image's pixels.
    RECT inImage{RoundSat((target.left() - visible.left()) * scale),
                 RoundSat((target.top() - visible.top()) * scale),
                 RoundSat((target.right() - visible.left()) * scale),
                 RoundSat((target.bottom() - visible.top()) * scale)};
    BOOL ok = Play(raster, hemf, &inImage, nullptr, nullptr);
    // The context paints on the local image, so it must be gone before the image is drawn from and
    // destroyed.
    DeleteDC(raster);
    if (QPainter* painter = dc.Painter()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(visible, pixels);
    }
    return ok;
}

} // namespace

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hemf, const RECT* rect) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    auto file = FindEnhMetaFile(hemf);
    // A missing file or rectangle goes on to Play, which reports the failure.
    if (file && rect && NeedsPixels(*dc, *file))
        return PlayThroughPixels(*dc, hemf, *rect);
    return Play(hdc, hemf, rect, nullptr, nullptr);
}

BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE hemf, ENHMFENUMPROC proc, LPVOID data,
                     const RECT* rect) {
    // Refused here because Play would take a null proc as a request to draw.
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Play(hdc, hemf, rect, proc, data);
}

// Plays one record in the context's present state, without a PlaySession, so inside an enumeration
// it builds on the records before it. The caller's buffer must hold nSize bytes. Only Done counts
// as success.
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles) {
    if (!FindDC(hdc))
        return FALSE;
    if (!table || !record || record->nSize < sizeof(EMR) || handles == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    PlayTarget target{hdc, table->objectHandle, handles};
    emf::Record r(reinterpret_cast<const BYTE*>(record), record->nSize);
    return PlayRecord(target, r) == PlayResult::Done;
}
