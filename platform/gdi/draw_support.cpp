/*
 * Turns pens, brushes and raster modes held by a device context into their Qt counterparts and
 * paints outlines with them. Callers hand over paths in device pixels; PaintDevicePath snaps and
 * shifts them to Qt's grid, fills, then strokes, while FillDevicePath fills the path where it
 * lies. Both set the antialiasing hint on the context's painter and go through ApplyRop2, which
 * sets the composition mode and may replace the colour, so it has to run before a brush or pen is
 * built from that colour.
 */
#include "platform/gdi/draw_support.h"
#include "platform/gdi/saturate.h"

#include <QImage>
#include <QRegion>
#include <cmath>

namespace orvella::gdi {
namespace {

// 8 x 8 hatch masks, one byte a row, bit 7 the leftmost pixel; the pattern
// is anchored at the brush origin in device pixels.
const BYTE kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// An unknown hatch number falls back to the first row of the table. Bit 0x80 >> x stands for
// column x, so a row byte of 0x08 inks column 4.
QImage HatchImage(int hatch, QRgb ink, QRgb paper) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    int h = hatch >= 0 && hatch < 6 ? hatch : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (kHatch[h][y] & (0x80 >> x)) ? ink : paper);
    return image;
}

// Indices are read from the mono image and not from the converted copy, whose colours are all
// overwritten. RGB32 has four bytes a pixel, so a row can be written as QRgb values.
QImage MonoPatternImage(const QImage& mono, QRgb zero, QRgb one) {
    QImage image = mono.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = mono.pixelIndex(x, y) ? one : zero;
    }
    return image;
}

// Solid brushes return early since they have no pattern to anchor. Styles not listed, BS_NULL
// among them, give Qt's empty brush.
QBrush DeviceBrush(const DeviceContext& dc, const Brush& brush, const QColor& color) {
    QBrush result;
    switch (brush.style) {
    case BS_SOLID:
        return QBrush(color);
    case BS_HATCHED: {
        // Zero is fully transparent, so in transparent mode the gaps between hatch lines leave the
        // surface as it was.
        QRgb paper = dc.state.bkMode == OPAQUE ? ColorOf(dc.state.bkColor).rgb() : 0;
        result = QBrush(HatchImage(brush.hatch, color.rgb(), paper));
        break;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        // Without a picture the brush falls back to the plain colour.
        if (brush.pattern.isNull())
            return QBrush(color);
        // A 1-bit pattern draws its 0 bits in the text colour, 1 bits in the
        // background colour.
        result = brush.monoPattern
                     ? QBrush(MonoPatternImage(brush.pattern, ColorOf(dc.state.textColor).rgb(),
                                               ColorOf(dc.state.bkColor).rgb()))
                     : QBrush(brush.pattern);
        break;
    default:
        return QBrush();
    }
    // Moves the tile so that its corner falls on the brush origin.
    result.setTransform(
        QTransform::fromTranslate(dc.state.brushOrigin.x(), dc.state.brushOrigin.y()));
    return result;
}

// Qt measures dashes in pen widths. A cosmetic pen is one pixel wide, so its numbers are pixels:
// 18 on, 6 off. A geometric dash of {3, 1} at width 5 is 15 pixels on and 5 off.
QVector<qreal> DashPattern(const Pen& pen, double width) {
    bool cosmetic = !pen.Geometric();
    switch (pen.Kind()) {
    case PS_DASH:
        return cosmetic ? QVector<qreal>{18, 6} : QVector<qreal>{3, 1};
    case PS_DOT:
        return cosmetic ? QVector<qreal>{3, 3} : QVector<qreal>{1, 1};
    case PS_DASHDOT:
        return cosmetic ? QVector<qreal>{9, 6, 3, 6} : QVector<qreal>{3, 1, 1, 1};
    case PS_DASHDOTDOT:
        return cosmetic ? QVector<qreal>{9, 3, 3, 3, 3, 3} : QVector<qreal>{3, 1, 1, 1, 1, 1};
    case PS_ALTERNATE:
        return {1, 1};
    case PS_USERSTYLE: {
        QVector<qreal> dashes;
        // Geometric lengths are divided by the width to suit Qt's unit: 10 at width 4 becomes 2.5.
        // The floor of 0.01 keeps a zero entry from becoming an empty dash, and a width under 1
        // counts as 1.
        for (DWORD d : pen.dashes)
            dashes.push_back(std::max(0.01, cosmetic ? double(d) : d / std::max(1.0, width)));
        // Qt expects dashes and gaps in pairs, so {4, 2, 3} becomes {4, 2, 3, 3}.
        if (dashes.size() % 2)
            dashes.push_back(dashes.back());
        return dashes;
    }
    default:
        // An empty list leaves the pen solid in DevicePen.
        return {};
    }
}

QPen DevicePen(const DeviceContext& dc, const Pen& pen, const QColor& color) {
    double width = DevicePenWidth(dc, pen);
    QPen result(color);
    if (!pen.Geometric()) {
        // Width 0 and the cosmetic flag keep the line one pixel wide under any painter transform.
        result.setWidth(0);
        result.setCosmetic(true);
        result.setCapStyle(Qt::FlatCap);
        result.setJoinStyle(Qt::MiterJoin);
    } else {
        result.setWidthF(width);
        switch (pen.style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE:
            result.setCapStyle(Qt::SquareCap);
            break;
        case PS_ENDCAP_FLAT:
            result.setCapStyle(Qt::FlatCap);
            break;
        default:
            result.setCapStyle(Qt::RoundCap);
            break;
        }
        switch (pen.style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            result.setJoinStyle(Qt::BevelJoin);
            break;
        case PS_JOIN_MITER:
            result.setJoinStyle(Qt::MiterJoin);
            result.setMiterLimit(dc.state.miterLimit);
            break;
        default:
            result.setJoinStyle(Qt::RoundJoin);
            break;
        }
    }
    QVector<qreal> dashes = DashPattern(pen, width);
    // Setting a pattern switches the pen to Qt::CustomDashLine, the style PaintDevicePath looks
    // for when it fills gaps.
    if (!dashes.isEmpty())
        result.setDashPattern(dashes);
    return result;
}

// Fills the edges where they are; any shift to Qt's grid is up to the caller.
void FillShifted(DeviceContext& dc, QPainter& painter, const QPainterPath& edges,
                 const Brush& brush, int rop2) {
    QColor color = ColorOf(brush.color);
    if (!ApplyRop2(painter, rop2, color))
        return;
    QBrush qbrush = DeviceBrush(dc, brush, color);
    // These modes give one result for the whole area. A hatch or pattern would bring in its own
    // colours or transparent gaps, so a flat brush replaces it.
    if (rop2 == R2_BLACK || rop2 == R2_WHITE || rop2 == R2_NOT)
        qbrush = QBrush(color);
    painter.fillPath(edges, qbrush);
}

} // namespace

// Device coordinates name pixel centres, Qt's name pixel corners. Just under
// half a pixel makes Qt's ties fall as GDI's do: a fill takes its left and
// top edges but not its right and bottom ones, a line its first pixel but
// not its last.
constexpr double kPixelCentre = 0.5 - 1.0 / 64;

// Device coordinates on GDI's grid of sixteenths of a pixel, so that the
// last bits of floating-point arithmetic never decide a pixel.
QPainterPath Quantized(const QPainterPath& device, double shift) {
    // Works on a copy, which keeps the fill rule and the kinds of element. With a shift of
    // 0.484375, x = 10.03 rounds to 160 sixteenths, or 10, and ends at 10.484375.
    QPainterPath out = device;
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element& e = out.elementAt(i);
        out.setElementPositionAt(i, std::round(e.x * 16) / 16 + shift,
                                 std::round(e.y * 16) / 16 + shift);
    }
    return out;
}

QBrush BrushForDevice(const DeviceContext& dc, const Brush& brush) {
    return DeviceBrush(dc, brush, ColorOf(brush.color));
}

QColor ColorOf(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Alpha is dropped, and the channels change places: COLORREF has red in its low byte, QRgb has
// blue there.
COLORREF ColorRefOf(QRgb rgb) {
    return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)),
               static_cast<BYTE>(qBlue(rgb)));
}

double DevicePenWidth(const DeviceContext& dc, const Pen& pen) {
    if (!pen.Geometric())
        return 1.0;
    QTransform t = dc.ToDevice();
    // The root of the determinant averages unequal scales. Scaling by 2 across and 8 down gives
    // 16, hence 4, so a pen of width 3 becomes 12 pixels wide.
    double scale = std::sqrt(std::abs(t.determinant()));
    return std::max(1.0, pen.width * scale);
}

bool PenDraws(const Pen& pen) {
    return pen.Kind() != PS_NULL;
}
bool BrushDraws(const Brush& brush) {
    return brush.style != BS_NULL;
}

bool ApplyRop2(QPainter& painter, int rop2, QColor& color) {
    using M = QPainter::CompositionMode;
    M mode = M::CompositionMode_SourceOver;
    switch (rop2) {
    case R2_BLACK:
        color = Qt::black;
        break;
    case R2_WHITE:
        color = Qt::white;
        break;
    case R2_NOP:
        // Leaves before the painter is touched, so its composition mode stays what it was.
        return false;
    case R2_NOT:
        // The result depends on the destination alone, so the colour passed in does not matter.
        mode = M::RasterOp_NotDestination;
        break;
    case R2_NOTCOPYPEN:
        mode = M::RasterOp_NotSource;
        break;
    case R2_XORPEN:
        mode = M::RasterOp_SourceXorDestination;
        break;
    case R2_NOTXORPEN:
        mode = M::RasterOp_NotSourceXorDestination;
        break;
    case R2_MASKPEN:
        mode = M::RasterOp_SourceAndDestination;
        break;
    case R2_MERGEPEN:
        mode = M::RasterOp_SourceOrDestination;
        break;
    case R2_NOTMASKPEN:
        mode = M::RasterOp_NotSourceOrNotDestination;
        break;
    case R2_NOTMERGEPEN:
        mode = M::RasterOp_NotSourceAndNotDestination;
        break;
    case R2_MASKNOTPEN:
        mode = M::RasterOp_NotSourceAndDestination;
        break;
    case R2_MASKPENNOT:
        mode = M::RasterOp_SourceAndNotDestination;
        break;
    case R2_MERGENOTPEN:
        mode = M::RasterOp_NotSourceOrDestination;
        break;
    case R2_MERGEPENNOT:
        mode = M::RasterOp_SourceOrNotDestination;
        break;
    // R2_COPYPEN lands here, as does an unknown mode, and both paint normally.
    default:
        break;
    }
    painter.setCompositionMode(mode);
    return true;
}

void FillDevicePath(DeviceContext& dc, const QPainterPath& device, const Brush& brush, int rop2) {
    QPainter* painter = dc.Painter();
    if (!painter || !BrushDraws(brush))
        return;
    // Raster operations combine whole pixel values bit by bit, so partly covered edge pixels would
    // come out wrong; smoothing is kept to plain copying.
    painter->setRenderHint(QPainter::Antialiasing, dc.antialias && rop2 == R2_COPYPEN);
    FillShifted(dc, *painter, device, brush, rop2);
}

void PaintDevicePath(DeviceContext& dc, const QPainterPath& device, bool fill, bool stroke) {
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const DcState& s = dc.state;
    painter->setRenderHint(QPainter::Antialiasing, dc.antialias && s.rop2 == R2_COPYPEN);
    QPainterPath shifted = Quantized(device, kPixelCentre);
    // The fill goes first so that the outline lies on top of its edge.
    if (fill && BrushDraws(*s.brush))
        FillShifted(dc, *painter, shifted, *s.brush, s.rop2);
    if (!stroke || !PenDraws(*s.pen))
        return;
    QColor color = ColorOf(s.pen->color);
    if (!ApplyRop2(*painter, s.rop2, color))
        return;
    QPen pen = DevicePen(dc, *s.pen, color);
    // In opaque mode the gaps of a dashed line show the background colour: a solid stroke of the
    // same width goes down first, and the dashes cover it.
    if (s.bkMode == OPAQUE && pen.style() == Qt::CustomDashLine) {
        QPen gaps = pen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ColorOf(s.bkColor));
        painter->strokePath(shifted, gaps);
    }
    painter->strokePath(shifted, pen);
}

void FillLogicalRegion(DeviceContext& dc, const QRegion& region, const Brush& brush, int rop2) {
    QTransform t = dc.ToDevice();
    QPainterPath edges;
    // Without rotation or shear a mapped rectangle is still a rectangle, so each one can go
    // through RoundedRect. Otherwise the region's outline is mapped as one path.
    if (t.type() <= QTransform::TxScale) {
        for (const QRect& r : region) {
            QRectF logical(r.left(), r.top(), r.width(), r.height());
            edges.addRect(RoundedRect(t.mapRect(logical)));
        }
    } else {
        QPainterPath logical;
        logical.addRegion(region);
        edges = t.map(logical);
    }
    FillDevicePath(dc, edges, brush, rop2);
}

} // namespace orvella::gdi
