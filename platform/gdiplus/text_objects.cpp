/*
 * Captures a font description together with the scale of the context it was made on, and holds a
 * brush colour.
 */
#include "platform/gdiplus/text_objects.h"

#include "platform/gdi/device_context.h"

#include <cmath>

namespace Gdiplus {

Font::Font(HDC hdc) {
    auto dc = orvella::gdi::FindDC(hdc);
    if (!dc) {
        m_status = InvalidParameter;
        return;
    }
    Take(hdc, dc->state.font->lf);
}

Font::Font(HDC hdc, const LOGFONTA* font) {
    if (!font || !orvella::gdi::FindDC(hdc)) {
        m_status = InvalidParameter;
        return;
    }
    Take(hdc, orvella::gdi::WideLogFont(*font));
}

// Relies on both constructors having found the context already.
void Font::Take(HDC hdc, const LOGFONTW& lf) {
    auto dc = orvella::gdi::FindDC(hdc);
    m_lf = lf;
    QTransform t = dc->ToDevice();
    // Subtracting the mapped origin cancels any translation, leaving the length of one unit
    // downwards: a rotated context scaled by 2 still gives 2.
    QPointF down = t.map(QPointF(0, 1)) - t.map(QPointF(0, 0));
    double scale = std::hypot(down.x(), down.y());
    m_pixelsPerUnit = scale > 0 ? scale : 1;
}

Status SolidBrush::GetColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

} // namespace Gdiplus
