// The world transform as GDI stores it and as the painter takes it.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <QTransform>

namespace orvella::gdi {

inline QTransform FromXform(const XFORM& x) {
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

inline XFORM ToXform(const QTransform& t) {
    return {float(t.m11()), float(t.m12()), float(t.m21()),
            float(t.m22()), float(t.dx()),  float(t.dy())};
}

} // namespace orvella::gdi
