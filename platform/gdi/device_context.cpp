/*
 * Holds a context's drawing state, maps logical coordinates to device pixels and supplies the
 * painter for its surface. The map mode functions set window and viewport extents, which
 * PageTransform turns into a scale and offset. Painter begins lazily on the selected bitmap or the
 * outside device and stays active between calls. Clip changes only raise a counter, and the next
 * Painter call compares it with the generation last applied. EndPainting has to run before the
 * surface is swapped or goes away.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/kernel/last_error.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>

namespace orvella::gdi {
namespace {

std::atomic<bool> g_antialias{true};

// A resolution of zero or less counts as 96 dpi, which keeps the division valid; 1920 pixels at 96
// dpi give 508 mm.
int MmFromPixels(int pixels, int dpi) {
    return RoundSat(pixels * 25.4 / (dpi > 0 ? dpi : 96));
}

} // namespace

void SetDefaultAntialiasing(bool on) {
    g_antialias = on;
}
bool DefaultAntialiasing() {
    return g_antialias;
}

ScreenModel DesktopScreen() {
    ScreenModel model{1920, 1080, 96};
    // Only a real display counts; offscreen and test platforms keep the model.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QString platform = QGuiApplication::platformName();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && platform != "offscreen" && platform != "minimal") {
            // Qt reports the geometry in device-independent pixels, so 1280 by 720 at a ratio of
            // 1.5 becomes 1920 by 1080. The resolution stays 96 whatever the screen reports.
            QSize size = screen->geometry().size() * screen->devicePixelRatio();
            if (size.width() > 0 && size.height() > 0)
                model = {size.width(), size.height(), 96};
        }
        (void)app;
    }
    return model;
}

DeviceContext::DeviceContext(DcKind kind, int widthPx, int heightPx, int dpiX, int dpiY)
    : m_kind(kind), m_widthPx(widthPx), m_heightPx(heightPx), m_dpiX(dpiX), m_dpiY(dpiY) {
    widthMm = MmFromPixels(widthPx, dpiX);
    heightMm = MmFromPixels(heightPx, dpiY);
    state.pen = StockPen(BLACK_PEN);
    state.brush = StockBrush(WHITE_BRUSH);
    state.font = StockFont(SYSTEM_FONT);
    palette = StockPalette();
    antialias = DefaultAntialiasing();
    // A memory context starts with the stock bitmap, on which Painter refuses to draw, so drawing
    // needs a real bitmap selected first.
    if (kind == DcKind::Memory) {
        bitmap = StockBitmap();
    }
    if (kind == DcKind::Info || kind == DcKind::Metafile)
        technology = kind == DcKind::Metafile ? DT_METAFILE : DT_RASPRINTER;
}

DeviceContext::~DeviceContext() {
    // A QPainter must not stay active on an image or device that is going away, so it ends before
    // the bitmap is let go.
    EndPainting();
    if (bitmap) {
        // Clearing the flag lets another context select the bitmap. Stock bitmaps are never
        // claimed, so their flag is left alone.
        if (!bitmap->stock)
            bitmap->selected = false;
        bitmap->Flush();
    }
}

DWORD DeviceContext::ObjectType() const {
    switch (m_kind) {
    case DcKind::Memory:
        return OBJ_MEMDC;
    case DcKind::Metafile:
        return OBJ_ENHMETADC;
    default:
        return OBJ_DC;
    }
}

int DeviceContext::BitsPixel() const {
    if (m_kind == DcKind::Memory && bitmap)
        return bitmap->bitsPixel;
    return 32;
}

QSize DeviceContext::DeviceSize() const {
    // With a bitmap selected this is the bitmap's size, unlike HORZRES and VERTRES, which keep
    // describing the reference device.
    if (Bitmap* surface = Surface())
        return {surface->Width(), surface->Height()};
    return {m_widthPx, m_heightPx};
}

int DeviceContext::DeviceCaps(int index) const {
    // A memory context reports its reference device, not its bitmap.
    QSize size(m_widthPx, m_heightPx);
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return technology;
    case HORZSIZE:
        return widthMm;
    case VERTSIZE:
        return heightMm;
    case HORZRES:
    case PHYSICALWIDTH:
        return size.width();
    case VERTRES:
    case PHYSICALHEIGHT:
        return size.height();
    case BITSPIXEL:
        return BitsPixel();
    case PLANES:
        return 1;
    case NUMCOLORS:
        return BitsPixel() == 1 ? 2 : -1;
    case RASTERCAPS:
        return 0x7E99; // bit blocks, stretching, DIBs, large bitmaps
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        return 0;
    default:
        return 0;
    }
}

QTransform DeviceContext::PageTransform() const {
    // MM_TEXT is a pure shift and ignores the extents.
    if (state.mapMode == MM_TEXT)
        return QTransform::fromTranslate(double(state.viewportOrg.x()) - state.windowOrg.x(),
                                         double(state.viewportOrg.y()) - state.windowOrg.y());
    // The window extents must not be zero here. With extents 200 over 100, window origin 10 and
    // viewport origin 5, the scale is 2 and the offset 5 - 10 * 2 = -15, so logical 30 lands on
    // pixel 45.
    double sx = double(state.viewportExt.width()) / state.windowExt.width();
    double sy = double(state.viewportExt.height()) / state.windowExt.height();
    return QTransform(sx, 0, 0, sy, state.viewportOrg.x() - state.windowOrg.x() * sx,
                      state.viewportOrg.y() - state.windowOrg.y() * sy);
}

QSize DeviceContext::MappingPixels() const {
    // A default QSize is invalid, so the context's own size applies until a reference size is set.
    return state.referencePixels.isValid() ? state.referencePixels : QSize(m_widthPx, m_heightPx);
}

QSize DeviceContext::MappingMm() const {
    return state.referenceMm.isValid() ? state.referenceMm : QSize(widthMm, heightMm);
}

void DeviceContext::SetMapModeDefaults(int mode) {
    QSize size = MappingPixels();
    QSize mm = MappingMm();
    // Units per inch of the fixed metric and English modes.
    int unitsPerInch = 0;
    bool isotropic = false;
    switch (mode) {
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    case MM_ISOTROPIC:
        unitsPerInch = 254;
        isotropic = true;
        break;
    default:
        break;
    }
    // The mode is stored before the extents because FixIsotropic returns early unless it already
    // reads MM_ISOTROPIC. Modes without a case above, apart from MM_TEXT, keep the current
    // extents.
    state.mapMode = mode;
    if (mode == MM_TEXT) {
        state.windowExt = {1, 1};
        state.viewportExt = {1, 1};
    } else if (unitsPerInch) {
        auto units = [unitsPerInch](int mm) {
            // The minimum of 1 keeps PageTransform from dividing by zero when the device reports
            // no millimetres.
            return std::max(1, RoundSat(double(mm) * unitsPerInch / 25.4));
        };
        state.windowExt = {units(mm.width()), units(mm.height())};
        // The negative height makes logical y grow upwards. For MM_LOMETRIC on a 1920 pixel, 508
        // mm wide device, 5080 units span the 1920 pixels.
        state.viewportExt = {size.width(), -size.height()};
        if (isotropic)
            FixIsotropic();
    }
}

void DeviceContext::FixIsotropic() {
    if (state.mapMode != MM_ISOTROPIC)
        return;
    // Equal physical scale on both axes, shrinking the larger one.
    QSize px = MappingPixels(), mm = MappingMm();
    double mmPerPxX = mm.width() > 0 ? double(mm.width()) / std::max(1, px.width()) : 1;
    double mmPerPxY = mm.height() > 0 ? double(mm.height()) / std::max(1, px.height()) : 1;
    // These are millimetres per logical unit on each axis, taken without sign so that mirrored
    // extents compare correctly.
    double xdim = std::abs(double(state.viewportExt.width()) * mmPerPxX / state.windowExt.width());
    double ydim =
        std::abs(double(state.viewportExt.height()) * mmPerPxY / state.windowExt.height());
    if (xdim == 0 || ydim == 0 || xdim == ydim)
        return;
    // With square pixels, a 200 by 100 viewport over a 100 by 100 window has xdim twice ydim, so
    // the width shrinks to 100. Scaling the signed extent keeps its direction, and a result of 0
    // becomes 1 or -1 so the axis does not collapse.
    if (xdim > ydim) {
        int w = RoundSat(state.viewportExt.width() * ydim / xdim);
        state.viewportExt.setWidth(w ? w : (state.viewportExt.width() < 0 ? -1 : 1));
    } else {
        int h = RoundSat(state.viewportExt.height() * xdim / ydim);
        state.viewportExt.setHeight(h ? h : (state.viewportExt.height() < 0 ? -1 : 1));
    }
}

std::optional<QRegion> DeviceContext::EffectiveClip() const {
    // No value means unclipped, whereas an empty intersection is still a clip and hides
    // everything.
    if (state.clip && state.metaClip)
        return *state.clip & *state.metaClip;
    if (state.clip)
        return state.clip;
    return state.metaClip;
}

QPainter* DeviceContext::Painter() {
    // An active painter comes back with whatever pen, brush or transform the last user left on it,
    // unless a stale clip makes ApplyClip reset transform and clip.
    if (m_painter && m_painter->isActive()) {
        if (m_appliedClip != m_clipGeneration)
            ApplyClip();
        return m_painter.get();
    }
    QPaintDevice* target = device;
    if (m_kind == DcKind::Memory) {
        if (!bitmap || bitmap->stock || bitmap->image.isNull())
            return nullptr;
        target = &bitmap->image;
    }
    if (!target)
        return nullptr;
    if (!m_painter)
        m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(target))
        return nullptr;
    // begin resets the painter's settings, so transform and clip are applied again even if the
    // clip has not changed since.
    m_appliedClip = 0;
    ApplyClip();
    return m_painter.get();
}

void DeviceContext::ApplyClip() {
    QTransform surface = Surface() ? Surface()->SurfaceTransform() : QTransform();
    // The transform has to be set before the clip, because QPainter reads a clip region in its
    // current coordinates and the region is in device pixels.
    m_painter->setTransform(surface);
    std::optional<QRegion> clip = EffectiveClip();
    if (clip)
        m_painter->setClipRegion(*clip);
    else
        m_painter->setClipping(false);
    m_appliedClip = m_clipGeneration;
}

void DeviceContext::EndPainting() {
    // The painter object is kept for reuse; the next Painter call begins it again. It ends before
    // the flush so that its drawing is finished by then.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (bitmap)
        bitmap->Flush();
}

std::shared_ptr<DeviceContext> FindDC(HDC hdc) {
    return Find<DeviceContext>(hdc);
}

HDC AddDC(std::shared_ptr<DeviceContext> dc) {
    return static_cast<HDC>(AddObject(std::move(dc)));
}

} // namespace orvella::gdi
