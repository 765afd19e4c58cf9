/*
 * Composes a Matrix by multiplying each new operation onto the left of its QTransform, and
 * exchanges its six elements as REAL values.
 */
#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

Status Matrix::GetElements(REAL* m) const {
    if (!m)
        return InvalidParameter;
    m[0] = REAL(m_t.m11());
    m[1] = REAL(m_t.m12());
    m[2] = REAL(m_t.m21());
    m[3] = REAL(m_t.m22());
    m[4] = REAL(m_t.dx());
    m[5] = REAL(m_t.dy());
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    m_t = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}

// Operations prepend by default: the new operation applies to points
// first.
Status Matrix::Translate(REAL dx, REAL dy) {
    // After Scale(2, 2), Translate(10, 0) sends the origin to (20, 0), because the shift is scaled
    // too.
    m_t = QTransform::fromTranslate(dx, dy) * m_t;
    return Ok;
}

Status Matrix::Rotate(REAL degrees) {
    m_t = QTransform().rotate(degrees) * m_t;
    return Ok;
}

Status Matrix::Scale(REAL sx, REAL sy) {
    m_t = QTransform::fromScale(sx, sy) * m_t;
    return Ok;
}

} // namespace Gdiplus
