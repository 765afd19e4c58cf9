// Value types of the 2-D graphics layer: status codes, units, colours,
// rectangles and matrices.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <QTransform>

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using GraphicsState = UINT;

// Ok is the only zero, so a nonzero test detects failure. The numbers are those of GDI+, so
// existing ones must keep their values.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
};

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

enum SmoothingMode {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

// Packs alpha, red, green and blue from the top byte down. COLORREF has red in its lowest byte
// instead, so the two cannot be exchanged without swapping.
class Color {
  public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Explicit, so that a plain integer such as a COLORREF does not turn into a Color unnoticed.
    explicit Color(ARGB argb) : m_argb(argb) {}
    ARGB GetValue() const { return m_argb; }
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    // Each byte is widened before shifting, since a BYTE promoted to int would shift into the sign
    // bit. (255, 255, 128, 0) gives 0xFFFF8000.
    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }

  private:
    // Opaque black by default, not transparent.
    ARGB m_argb = 0xFF000000;
};

// Holds a size, unlike RECT, which holds its right and bottom edges.
struct RectF {
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

struct PointF {
    REAL X = 0;
    REAL Y = 0;
};

// Maps (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
class Matrix {
  public:
    // A default QTransform is the identity.
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
        : m_t(m11, m12, m21, m22, dx, dy) {}
    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    Status Translate(REAL dx, REAL dy);
    Status Rotate(REAL degrees);
    Status Scale(REAL sx, REAL sy);
    // The reference follows later changes to this matrix and must not outlive it.
    const QTransform& Transform() const { return m_t; }
    void SetTransform(const QTransform& t) { m_t = t; }

  private:
    // Kept in Qt's qreal, normally double, so chained operations round to REAL only when
    // GetElements reads them.
    QTransform m_t;
};

} // namespace Gdiplus
