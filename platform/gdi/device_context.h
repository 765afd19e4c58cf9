// The device context: its kind, its state, what it draws on, and the
// transform from logical coordinates to device pixels.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"

#include <QPainter>
#include <QPointF>
#include <QRegion>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

namespace orvella::gdi {

class Recorder;

enum class DcKind {
    Memory,   // draws on its selected bitmap
    Display,  // the desktop: measures, draws nothing
    Info,     // a printer or reference context: measures, draws nothing
    Metafile, // records every call
    Device,   // draws on an outside paint device (a window, a printer page)
};

struct DcState {
    int mapMode = MM_TEXT;
    QPoint windowOrg{0, 0};
    QSize windowExt{1, 1};
    QPoint viewportOrg{0, 0};
    QSize viewportExt{1, 1};
    QTransform world;
    int graphicsMode = GM_COMPATIBLE;
    QPointF position;
    UINT textAlign = TA_LEFT | TA_TOP;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int fillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    float miterLimit = 10.0f;
    QPoint brushOrigin{0, 0};
    int charExtra = 0;
    // In device pixels; empty optional means no clipping.
    std::optional<QRegion> clip;
    std::optional<QRegion> metaClip;
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    // Placement of a metafile being played, after the page transform.
    QTransform base;
    // While a metafile plays, its reference device's size in pixels and
    // millimetres drive the fixed mapping modes.
    QSize referencePixels;
    QSize referenceMm;
};

class DeviceContext : public GdiObject {
  public:
    DeviceContext(DcKind kind, int widthPx, int heightPx, int dpiX, int dpiY);
    ~DeviceContext() override;
    DWORD ObjectType() const override;

    DcKind Kind() const { return m_kind; }
    int BitsPixel() const;
    int DeviceCaps(int index) const;
    QSize DeviceSize() const;

    // Logical coordinates to device pixels (world, page, placement).
    QTransform PageTransform() const;
    QTransform ToDevice() const { return state.world * PageTransform() * state.base; }
    void FixIsotropic();
    // The device the mapping modes measure: the context's own, or the
    // reference of the metafile being played.
    QSize MappingPixels() const;
    QSize MappingMm() const;
    void SetMapModeDefaults(int mode);

    // The painter on the surface, begun on first use; nullptr when the
    // context has nothing to draw on. Its transform is the surface's own
    // (device pixels to image rows) and its clip the context's clip.
    QPainter* Painter();
    void EndPainting();
    // The pixels behind a memory context, or nullptr.
    Bitmap* Surface() const { return m_kind == DcKind::Memory ? bitmap.get() : nullptr; }
    // The clip in device pixels, or none; meta region and clip combined.
    std::optional<QRegion> EffectiveClip() const;
    void ClipChanged() { ++m_clipGeneration; }

    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<Bitmap> bitmap;
    std::shared_ptr<Palette> palette;
    QPaintDevice* device = nullptr;
    std::unique_ptr<Recorder> recorder;
    Path path;
    bool antialias = true;
    // Saved states a metafile being played may not restore.
    std::size_t playbackFloor = 0;
    // Millimetres of the device, for HORZSIZE/VERTSIZE and metric modes.
    int widthMm = 0;
    int heightMm = 0;
    int technology = DT_RASDISPLAY;

  private:
    void ApplyClip();

    DcKind m_kind;
    int m_widthPx;
    int m_heightPx;
    int m_dpiX;
    int m_dpiY;
    std::unique_ptr<QPainter> m_painter;
    unsigned m_clipGeneration = 1;
    unsigned m_appliedClip = 0;
};

// The live context behind a handle, or nullptr with ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> FindDC(HDC hdc);
HDC AddDC(std::shared_ptr<DeviceContext> dc);

// The desktop screen's size and resolution.
struct ScreenModel {
    int widthPx;
    int heightPx;
    int dpi;
};
ScreenModel DesktopScreen();

// Antialiasing of new raster contexts (on unless switched off).
void SetDefaultAntialiasing(bool on);
bool DefaultAntialiasing();

} // namespace orvella::gdi
