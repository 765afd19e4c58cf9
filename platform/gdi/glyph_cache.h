// Drawing glyph runs fast at every size: QPainter caches glyph images only
// up to 64 pixels, so on raster targets larger upright glyphs come from a
// cache of our own. Other targets (printers, PDF) get the glyph runs as text.
#pragma once

#include "platform/gdi/font_match.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPointF>

namespace orvella::gdi {

// Glyphs at positions relative to the painter's origin, in its transform.
void DrawGlyphs(QPainter& painter, const MatchedFont& font, const QList<quint32>& glyphs,
                const QList<QPointF>& positions, const QColor& color, bool antialias);

} // namespace orvella::gdi
