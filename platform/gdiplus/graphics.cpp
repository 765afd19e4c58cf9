/*
 * Draws text and plays metafiles on a device context, under a world matrix, page unit and
 * antialias flag of its own. Drawing looks the context up by its handle on each call, then folds
 * page unit and world into one transform, which a metafile receives as the context's world
 * transform and text as part of the painter's. Measuring and drawing use the same font lookup,
 * padding and layout flags, so the two must change together. A failure is returned and also kept
 * as the last status, which later successes do not clear.
 */
#include "platform/gdiplus/graphics.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/playback.h"
#include "platform/gdi/state.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Gdiplus {
namespace {

// Text is set off from the layout rectangle by a sixth of an em on either
// side, as the bounding boxes callers centre expect.
constexpr double kPadding = 1.0 / 6;

// Wrapping needs a positive width: otherwise the callers lay the text out 1e9 wide, where there is
// no edge to wrap at. A null format wraps.
int LayoutFlags(const StringFormat* format, const RectF& layout) {
    bool wrap =
        layout.Width > 0 && !(format && (format->GetFormatFlags() & StringFormatFlagsNoWrap));
    return Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
}

// Any negative length means the text ends at its first zero unit. With a length given, exactly
// that many UTF-16 units are taken and no terminator is needed.
QString Text(const WCHAR* text, INT length) {
    if (length < 0) {
        length = 0;
        while (text[length])
            ++length;
    }
    return QString::fromUtf16(text, length);
}

} // namespace

Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
    if (!orvella::gdi::FindDC(hdc))
        m_status = InvalidParameter;
}

// Const so that measuring and the other const methods can record a failure too; m_status is
// mutable for this.
Status Graphics::Fail(Status status) const {
    m_status = status;
    return status;
}

// Turns page units into device pixels, using the horizontal resolution for both axes. At 96 dpi a
// point becomes 96 / 72 = 1.33 pixels and a document unit 96 / 300 = 0.32.
QTransform Graphics::ToDevice() const {
    double dpi = GetDeviceCaps(m_hdc, LOGPIXELSX);
    double perUnit = 1;
    switch (m_unit) {
    case UnitPoint:
        perUnit = dpi / 72;
        break;
    case UnitInch:
        perUnit = dpi;
        break;
    case UnitDocument:
        perUnit = dpi / 300;
        break;
    case UnitMillimeter:
        perUnit = dpi / 25.4;
        break;
    default: // pixels
        break;
    }
    // Qt applies the left factor first, so the world's offsets are in page units: at 96 dpi in
    // inches, a translation of 2 lands 192 pixels along.
    return m_world * QTransform::fromScale(perUnit, perUnit);
}

Status Graphics::SetPageUnit(Unit unit) {
    if (unit < UnitDisplay || unit > UnitMillimeter)
        return Fail(InvalidParameter);
    m_unit = unit;
    return Ok;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    // Only these two modes turn antialiasing off; any other value turns it on.
    m_antialias = mode != SmoothingModeNone && mode != SmoothingModeHighSpeed;
    return Ok;
}

// The returned state is the depth of the stack after the push, so the first is 1 and 0 is never
// valid.
GraphicsState Graphics::Save() {
    m_saved.push_back({m_world, m_unit, m_antialias});
    return static_cast<GraphicsState>(m_saved.size());
}

Status Graphics::Restore(GraphicsState state) {
    if (state == 0 || state > m_saved.size())
        return Fail(InvalidParameter);
    const State& s = m_saved[state - 1];
    m_world = s.world;
    m_unit = s.unit;
    m_antialias = s.antialias;
    // Drops the restored state and those saved after it. With three saved, restoring 2 leaves one,
    // and 2 and 3 are refused until saved again.
    m_saved.resize(state - 1);
    return Ok;
}

Status Graphics::SetTransform(const Matrix* matrix) {
    // A matrix that flattens the plane, such as a scale by zero, is refused and the old world
    // stays.
    if (!matrix || !matrix->Transform().isInvertible())
        return Fail(InvalidParameter);
    m_world = matrix->Transform();
    return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const {
    if (!matrix)
        return Fail(InvalidParameter);
    matrix->SetTransform(m_world);
    return Ok;
}

Status Graphics::ResetTransform() {
    m_world.reset();
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy) {
    // The new step goes in front, so it acts on coordinates before the existing world does: under
    // a scale of 2, translating by 5 moves drawing by 10.
    m_world = QTransform::fromTranslate(dx, dy) * m_world;
    return Ok;
}

Status Graphics::RotateTransform(REAL degrees) {
    m_world = QTransform().rotate(degrees) * m_world;
    return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    auto* metafile = dynamic_cast<Metafile*>(image);
    auto dc = orvella::gdi::FindDC(m_hdc);
    if (!dc || !metafile || !metafile->Handle())
        return Fail(InvalidParameter);
    // Checked before SaveDC, so this early return leaves no saved state behind on the context.
    QTransform t = ToDevice();
    if (!t.isInvertible())
        return Fail(InvalidParameter);
    // The page plays in device pixels under this object's transform.
    int saved = SaveDC(m_hdc);
    // The context's own mapping and origins are neutralised, or they would be applied on top of
    // the transform set below.
    SetMapMode(m_hdc, MM_TEXT);
    SetWindowOrgEx(m_hdc, 0, 0, nullptr);
    SetViewportOrgEx(m_hdc, 0, 0, nullptr);
    // Must come before SetWorldTransform, which fails unless the context is in advanced mode.
    SetGraphicsMode(m_hdc, GM_ADVANCED);
    XFORM xf{float(t.m11()), float(t.m12()), float(t.m21()),
             float(t.m22()), float(t.dx()),  float(t.dy())};
    SetWorldTransform(m_hdc, &xf);
    // Playback sees this object's antialias setting for its duration only; the context's own value
    // is put back afterwards.
    bool antialias = dc->antialias;
    dc->antialias = m_antialias;
    RECT r{x, y, x + width, y + height};
    BOOL ok = PlayEnhMetaFile(m_hdc, metafile->Handle(), &r);
    dc->antialias = antialias;
    RestoreDC(m_hdc, saved);
    return ok ? Ok : Fail(GenericError);
}

Status Graphics::DrawImage(Image* image, const RectF& rect) {
    // The casts cut toward zero, each on its own: X 10.7 with Width 20.9 becomes 10 and 20, so the
    // right edge is 30.
    return DrawImage(image, INT(rect.X), INT(rect.Y), INT(rect.Width), INT(rect.Height));
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               RectF* boundingBox) const {
    return MeasureString(text, length, font, layout, nullptr, boundingBox);
}

// The page unit and world transform do not enter the result, which is in the units that layout is
// given in.
Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* boundingBox) const {
    if (!text || !font || font->GetLastStatus() != Ok || !boundingBox ||
        !orvella::gdi::FindDC(m_hdc))
        return Fail(InvalidParameter);
    // Qt's font classes need an application object, so this comes before the font lookup.
    if (!orvella::gdi::EnsureFontSupport())
        return Fail(GenericError);
    const auto& matched =
        orvella::gdi::CachedFont(font->LogFont(), font->PixelsPerUnit(), m_antialias);
    QFontMetricsF metrics(matched.font);
    // For an em of 24 the pad is 4, so a layout 100 wide leaves 92 for the text, and the 8 are
    // added back to the box.
    double pad = matched.emPixels * kPadding;
    double width = layout.Width > 0 ? std::max(0.0, layout.Width - 2 * pad) : 1e9;
    double height = layout.Height > 0 ? layout.Height : 1e9;
    // Only the size of Qt's box is used, the position being the layout's own. The height is at
    // least one line, so empty text still measures a line tall.
    QRectF box = metrics.boundingRect(QRectF(0, 0, width, height), LayoutFlags(format, layout),
                                      Text(text, length));
    *boundingBox = RectF(layout.X, layout.Y, REAL(box.width() + 2 * pad),
                         REAL(std::max(box.height(), metrics.height())));
    return Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush) {
    auto dc = orvella::gdi::FindDC(m_hdc);
    if (!dc || !text || !font || font->GetLastStatus() != Ok || !brush)
        return Fail(InvalidParameter);
    if (!orvella::gdi::EnsureFontSupport())
        return Fail(GenericError);
    QPainter* painter = dc->Painter();
    if (!painter)
        return Ok; // nothing to draw on
    const auto& matched =
        orvella::gdi::CachedFont(font->LogFont(), font->PixelsPerUnit(), m_antialias);
    Color c = brush->Fill();
    double pad = matched.emPixels * kPadding;
    // The painter belongs to the context, so everything set on it here is undone by the restore
    // below.
    painter->save();
    // Text coordinates pass through this object's transform first and then through whatever the
    // painter already had.
    painter->setTransform(ToDevice() * painter->transform());
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::TextAntialiasing, m_antialias);
    painter->setFont(matched.font);
    painter->setPen(QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()));
    double width = layout.Width > 0 ? std::max(0.0, layout.Width - 2 * pad) : 1e9;
    double height = layout.Height > 0 ? layout.Height : 1e9;
    // The rectangle starts one pad in and is two pads narrower, matching the space MeasureString
    // lays text out in.
    painter->drawText(QRectF(layout.X + pad, layout.Y, width, height), LayoutFlags(format, layout),
                      Text(text, length));
    painter->restore();
    return Ok;
}

} // namespace Gdiplus
