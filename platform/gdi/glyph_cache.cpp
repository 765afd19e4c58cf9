#include "platform/gdi/glyph_cache.h"

#include "platform/gdi/saturate.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainterPath>
#include <cmath>
#include <optional>

namespace orvella::gdi {
namespace {

// QPainter keeps glyph images up to this size itself.
constexpr double kQtCacheLimit = 64;
// Above this glyphs are filled as outlines: an image of one would be huge.
constexpr double kOutlineLimit = 1024;
// What the images of the cache may take; it starts afresh beyond.
constexpr qsizetype kMaxBytes = qsizetype{16} << 20;

struct Entry {
    QImage image;
    QPoint offset;
};

// One glyph as it lands on the device: font, glyph, colour and the linear
// part of the transform, rounded so that equal placements share an entry.
QString Key(const MatchedFont& font, quint32 glyph, const QColor& color, bool antialias,
            const QTransform& linear) {
    auto r = [](double v) { return QString::number(std::round(v * 4096)); };
    return font.cacheKey + '|' + QString::number(glyph) + '|' + QString::number(color.rgba()) +
           (antialias ? "a" : "n") + r(linear.m11()) + ',' + r(linear.m12()) + ',' +
           r(linear.m21()) + ',' + r(linear.m22());
}

Entry Render(const MatchedFont& font, quint32 glyph, const QColor& color, bool antialias,
             const QTransform& linear) {
    QRect box = AlignedRect(linear.mapRect(font.raw.boundingRect(glyph))).adjusted(-1, -1, 1, 1);
    Entry e{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    e.image.fill(Qt::transparent);
    QPainter p(&e.image);
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.setRenderHint(QPainter::TextAntialiasing, antialias);
    p.setTransform(linear * QTransform::fromTranslate(-box.left(), -box.top()));
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    p.setPen(color);
    p.drawGlyphRun(QPointF(0, 0), run);
    return e;
}

// Glyph images shared by every thread: an image looks the same whichever
// thread made it, and a cache per thread would hold each glyph once per
// thread drawing a page.
class SharedCache {
  public:
    std::optional<Entry> Find(const QString& key) {
        QMutexLocker lock(&m_mutex);
        auto it = m_entries.constFind(key);
        if (it == m_entries.cend())
            return std::nullopt;
        return *it;
    }
    void Add(const QString& key, const Entry& entry) {
        QMutexLocker lock(&m_mutex);
        if (m_entries.contains(key))
            return;
        if (m_bytes + entry.image.sizeInBytes() > kMaxBytes) {
            m_entries.clear();
            m_bytes = 0;
        }
        m_entries.insert(key, entry);
        m_bytes += entry.image.sizeInBytes();
    }

  private:
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qsizetype m_bytes = 0;
};

SharedCache& TheCache() {
    static SharedCache* cache = new SharedCache; // used until exit, by any thread
    return *cache;
}

} // namespace

void DrawGlyphs(QPainter& painter, const MatchedFont& font, const QList<quint32>& glyphs,
                const QList<QPointF>& positions, const QColor& color, bool antialias) {
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    QTransform t = painter.transform();
    QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    double size = font.emPixels * std::sqrt(std::abs(linear.determinant()));
    // Printers and PDF writers keep glyph runs as text in a font; images or
    // outlines there would lose the text and bloat the output.
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    if (raster && size > kOutlineLimit) {
        QPainterPath outlines;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(font.raw.pathForGlyph(glyphs[i]).translated(positions[i]));
        painter.fillPath(outlines, color);
        return;
    }
    if (!raster || size <= kQtCacheLimit) {
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    // Larger glyphs come from images made once; the font's own glyphs are
    // rendered on this thread, whose font it is.
    SharedCache& cache = TheCache();
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        QString key = Key(font, glyphs[i], color, antialias, linear);
        std::optional<Entry> entry = cache.Find(key);
        if (!entry) {
            entry = Render(font, glyphs[i], color, antialias, linear);
            cache.Add(key, *entry);
        }
        QPointF at = t.map(positions[i]);
        painter.drawImage(
            QPoint(RoundSat(at.x()) + entry->offset.x(), RoundSat(at.y()) + entry->offset.y()),
            entry->image);
    }
    painter.restore();
}

} // namespace orvella::gdi
