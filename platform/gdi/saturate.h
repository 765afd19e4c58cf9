// Doubles to integers without undefined behaviour: values beyond the range
// saturate and NaN becomes 0. Metafiles can carry any coordinate.
#pragma once

#include <QRect>
#include <QRectF>
#include <cmath>

namespace orvella::gdi {

// Room is left so that differences of two saturated values still fit.
inline constexpr double kSaturation = 1 << 29;

inline int Saturate(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -kSaturation, kSaturation));
}
inline int RoundSat(double v) {
    return Saturate(std::round(v));
}
inline int FloorSat(double v) {
    return Saturate(std::floor(v));
}
inline int CeilSat(double v) {
    return Saturate(std::ceil(v));
}

// The smallest integer rectangle holding r, as QRectF::toAlignedRect.
inline QRect AlignedRect(const QRectF& r) {
    QRectF n = r.normalized();
    int left = FloorSat(n.left()), top = FloorSat(n.top());
    return QRect(left, top, CeilSat(n.right()) - left, CeilSat(n.bottom()) - top);
}
// r with rounded edges, as QRectF::toRect.
inline QRect RoundedRect(const QRectF& r) {
    QRectF n = r.normalized();
    int left = RoundSat(n.left()), top = RoundSat(n.top());
    return QRect(left, top, RoundSat(n.right()) - left, RoundSat(n.bottom()) - top);
}

} // namespace orvella::gdi
