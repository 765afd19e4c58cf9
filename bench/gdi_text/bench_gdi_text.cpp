// Text at print sizes: 10 pt at 600 dpi (83-pixel glyphs, above the size
// QPainter caches) drawn through the engine's glyph cache, against the same
// glyphs drawn by QPainter alone, and against 10 pt at 300 dpi (42 pixels,
// which QPainter caches), in one run.
#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kRuns = 400;
const char16_t kLine[] = u"The quick brown fox jumps over the lazy dog 0123456789";
constexpr int kLength = sizeof kLine / sizeof kLine[0] - 1;

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// kRuns lines through ExtTextOutW on a page of the given resolution.
double EngineText(int dpi) {
    int w = 8 * dpi, h = 11 * dpi;
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    HDC dc = orvella::gdi::CreateDCForPaintDevice(&page, w, h, dpi, dpi);
    LOGFONTA lf{};
    lf.lfHeight = -10 * dpi / 72;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    double s = Seconds([&] {
        for (int i = 0; i < kRuns; ++i)
            ExtTextOutW(dc, 50, 50 + (i % 60) * (h - 100) / 60, 0, nullptr,
                        reinterpret_cast<const WCHAR*>(kLine), kLength, nullptr);
        DeleteDC(dc);
    });
    DeleteObject(font);
    return s;
}

// The same lines as glyph runs straight to QPainter, at 600 dpi.
double QtText() {
    int dpi = 600, w = 8 * dpi, h = 11 * dpi;
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font("Liberation Sans");
    font.setPixelSize(10 * dpi / 72);
    QRawFont raw = QRawFont::fromFont(font);
    QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUtf16(kLine, kLength));
    QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    double x = 0;
    for (const QPointF& a : advances) {
        positions.push_back(QPointF(x, 0));
        x += a.x();
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return Seconds([&] {
        QPainter p(&page);
        p.setPen(Qt::black);
        for (int i = 0; i < kRuns; ++i)
            p.drawGlyphRun(QPointF(50, 50 + raw.ascent() + (i % 60) * (h - 100) / 60), run);
    });
}

} // namespace

int main() {
    orvella::gdi::EnsureFontSupport();
    EngineText(600); // warm the font and glyph caches
    double engine600 = EngineText(600);
    double engine300 = EngineText(300);
    double qt600 = QtText();
    std::printf("%d lines of 10 pt text\n", kRuns);
    std::printf("engine at 600 dpi:   %8.1f ms\n", engine600 * 1000);
    std::printf("engine at 300 dpi:   %8.1f ms (glyphs QPainter caches itself)\n",
                engine300 * 1000);
    std::printf("QPainter at 600 dpi: %8.1f ms (no cache above 64 pixels)\n", qt600 * 1000);
    std::printf("ratio engine/QPainter at 600 dpi: %.2f (goal: well below 1)\n", engine600 / qt600);
    std::printf(
        "ratio 600 dpi/300 dpi through the engine: %.2f (the glyphs have 4 times the pixels)\n",
        engine600 / engine300);
    return 0;
}
