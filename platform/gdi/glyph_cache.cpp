#include "platform/gdi/glyph_cache.h"

#include <QGlyphRun>

namespace orvella::gdi {

void DrawGlyphs(QPainter& painter, const MatchedFont& font, const QList<quint32>& glyphs,
                const QList<QPointF>& positions, const QColor& color, bool antialias) {
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(color);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

} // namespace orvella::gdi
