// A page of 2,000 polygons, 2,000 clipped polylines and 500 text runs,
// recorded as a metafile and played onto an A4 page at 300 dpi, against the
// same drawing done with QPainter straight away, in one run.
#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

namespace {

// Records one page into an enhanced metafile, then times playing it into an image and drawing the
// same content with QPainter into another image of that size. Shapes feeds both sides from the
// same seeds, so the polygons and polylines match point for point. One playback runs first and its
// time is dropped. The metafile stays open through all playbacks, and main deletes it at the end.
constexpr int kWidth = 2480, kHeight = 3508;

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Shape {
    POINT p[5];
    COLORREF color;
};

std::vector<Shape> Shapes(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, kWidth), y(0, kHeight), d(-60, 60), c(0, 0xFFFFFF);
    std::vector<Shape> shapes(static_cast<std::size_t>(count));
    for (Shape& s : shapes) {
        s.p[0] = {x(rng), y(rng)};
        // Each corner lies at most 60 units from the one before in x and y, so shapes stay small
        // but may cross the page edge.
        for (int i = 1; i < 5; ++i)
            s.p[i] = {s.p[i - 1].x + d(rng), s.p[i - 1].y + d(rng)};
        s.color = static_cast<COLORREF>(c(rng));
    }
    return shapes;
}

const char kText[] = "Quarterly figures, page 12 of 40";

HENHMETAFILE RecordPage() {
    // The frame is in hundredths of a millimetre: 210 x 297 mm.
    RECT frame{0, 0, 21000, 29700};
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // Logical units are 300 dpi page pixels.
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowExtEx(meta, kWidth, kHeight, nullptr);
    // The viewport is the A4 size in pixels of the reference device. With 1920 pixels over 508 mm
    // it would be 1920 * 210 / 508 = 793 wide, and the 2480 logical units map onto that.
    // Multiplying first keeps the integer division from losing the fraction of pixels per
    // millimetre.
    SetViewportExtEx(meta, GetDeviceCaps(meta, HORZRES) * 210 / GetDeviceCaps(meta, HORZSIZE),
                     GetDeviceCaps(meta, VERTRES) * 297 / GetDeviceCaps(meta, VERTSIZE), nullptr);
    for (const Shape& s : Shapes(1, 2000)) {
        HBRUSH b = CreateSolidBrush(s.color);
        HGDIOBJ old = SelectObject(meta, b);
        Polygon(meta, s.p, 5);
        // The brush must be out of the context before it is deleted.
        SelectObject(meta, old);
        DeleteObject(b);
    }
    SaveDC(meta);
    IntersectClipRect(meta, 200, 200, kWidth - 200, kHeight - 200);
    for (const Shape& s : Shapes(2, 2000))
        Polyline(meta, s.p, 5);
    // Drops the clip again, so the text below is recorded unclipped.
    RestoreDC(meta, -1);
    LOGFONTA lf{};
    // A negative height asks for the character height, not the cell height, which matches
    // setPixelSize(42) in Direct.
    lf.lfHeight = -42;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(meta, font);
    SetBkMode(meta, TRANSPARENT);
    // Three columns, 20 units between rows: the last run, i = 499, starts at x = 850, y = 3420.
    for (int i = 0; i < 500; ++i)
        TextOutA(meta, 150 + (i % 3) * 700, 100 + (i / 3) * 20, kText,
                 static_cast<int>(sizeof kText - 1));
    // Closing also ends the metafile context, so the font is no longer selected when it is
    // deleted.
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    DeleteObject(font);
    return emf;
}

double Play(HENHMETAFILE emf, bool antialias) {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    HDC dc = orvella::gdi::CreateDCForPaintDevice(&page, kWidth, kHeight, 300, 300);
    orvella::gdi::SetAntialiasing(dc, antialias);
    RECT r{0, 0, kWidth, kHeight};
    return Seconds([&] {
        PlayEnhMetaFile(dc, emf, &r);
        // Deleted inside the timed work, as the painter in Direct is also destroyed there, and
        // before the image it draws on goes away.
        DeleteDC(dc);
    });
}

double Direct(bool antialias) {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font("Liberation Sans");
    font.setPixelSize(42);
    return Seconds([&] {
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing, antialias);
        for (const Shape& s : Shapes(1, 2000)) {
            QPolygon poly;
            for (const POINT& q : s.p)
                poly << QPoint(q.x, q.y);
            p.setPen(Qt::black);
            p.setBrush(QColor(GetRValue(s.color), GetGValue(s.color), GetBValue(s.color)));
            p.drawPolygon(poly);
        }
        // Takes a width and height where IntersectClipRect takes edges: 200 + 2080 gives the same
        // right edge, 2280.
        p.setClipRect(200, 200, kWidth - 400, kHeight - 400);
        for (const Shape& s : Shapes(2, 2000)) {
            QPolygon poly;
            for (const POINT& q : s.p)
                poly << QPoint(q.x, q.y);
            p.drawPolyline(poly);
        }
        p.setClipping(false);
        p.setFont(font);
        // drawText places the baseline but TextOutA by default the top of the text, hence the
        // extra 38 pixels.
        for (int i = 0; i < 500; ++i)
            p.drawText(150 + (i % 3) * 700, 100 + (i / 3) * 20 + 38, QString::fromLatin1(kText));
    });
}

} // namespace

int main() {
    orvella::gdi::EnsureFontSupport();
    HENHMETAFILE emf = RecordPage();
    Play(emf, true); // warm fonts and caches
    for (bool antialias : {true, false}) {
        double played = Play(emf, antialias);
        double direct = Direct(antialias);
        std::printf("antialias %-3s: played %7.1f ms, QPainter directly %7.1f ms, ratio %.2f\n",
                    antialias ? "on" : "off", played * 1000, direct * 1000, played / direct);
    }
    DeleteEnhMetaFile(emf);
    return 0;
}
