// A 300 dpi A4 page encoded to 8 and 1 bits with the standard tables,
// against Qt's own conversion to the same tables, in one run.
#include "platform/dib/color_tables.h"
#include "platform/dib/dib_encode.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace orvella::dib;

// Draws two synthetic pages, one of flat shapes and one whose colours change from pixel to pixel,
// and puts both through 8, 4 and 1 bits. Compare times the encoder and Qt on the same image and
// prints both times with their ratio, where a value below 1 means the encoder was faster. The
// random generators have fixed seeds, so repeated runs of one build work on the same pages.
constexpr int kWidth = 2480, kHeight = 3508;

// White paper with coloured boxes, lines and small glyph-like marks.
QImage DocumentPage() {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(1);
    for (int i = 0; i < 300; ++i) {
        p.setPen(QColor::fromRgb(rng.generate() | 0xFF000000u));
        p.drawLine(rng.bounded(kWidth), rng.bounded(kHeight), rng.bounded(kWidth),
                   rng.bounded(kHeight));
    }
    for (int i = 0; i < 40; ++i)
        p.fillRect(rng.bounded(kWidth), rng.bounded(kHeight), 200, 120,
                   QColor::fromRgb(rng.generate() | 0xFF000000u));
    p.setPen(Qt::black);
    for (int y = 200; y < kHeight - 200; y += 60)
        for (int x = 200; x < kWidth - 200; x += 30)
            p.drawEllipse(x, y, 18, 24);
    return page;
}

// Smooth gradients with noise: nearly every pixel a new colour.
QImage PhotoPage() {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator rng(2);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // The noise is 0 to 15, and the masks wrap a channel instead of clamping it. At x =
            // 2479 the red ramp gives 254, so a noise of 5 makes 259 & 255 = 3.
            const int n = static_cast<int>(rng.bounded(16));
            row[x] = qRgb((x * 255 / kWidth + n) & 255, (y * 255 / kHeight + n) & 255,
                          (x + y + n) & 255);
        }
    }
    return page;
}

double BestSeconds(const std::function<void()>& work) {
    // Starts above any real timing, so the first run replaces it. Keeping the fastest of three
    // runs leaves out slow ones, such as a first run with cold caches.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void Compare(const char* name, const QImage& page, int bitCount) {
    const auto table = StandardColors(bitCount);
    // The table is copied to Qt's list type here, outside the timed work.
    const QList<QRgb> qtTable(table.begin(), table.end());
    std::vector<BYTE> bits(DibStride(kWidth, bitCount) * kHeight);
    const double ours =
        BestSeconds([&] { EncodeDibRows(page, {.bitCount = bitCount}, 0, kHeight, bits); });
    const double qt = BestSeconds([&] {
        // Qt writes Format_Indexed8, one byte per pixel, for 4 bits as well as for 8; only the
        // table differs.
        const QImage converted =
            page.convertToFormat(bitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8,
                                 qtTable, Qt::ThresholdDither);
        (void)converted;
    });
    std::printf("%-9s %d bits: ours %7.1f ms, Qt conversion %7.1f ms, ratio %.3f\n", name, bitCount,
                ours * 1e3, qt * 1e3, ours / qt);
}

} // namespace

int main() {
    const QImage document = DocumentPage();
    const QImage photo = PhotoPage();
    for (int bits : {8, 4, 1}) {
        Compare("document", document, bits);
        Compare("photo", photo, bits);
    }
    return 0;
}
