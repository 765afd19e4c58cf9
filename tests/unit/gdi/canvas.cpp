/*
 * Gives tests a bitmap to draw on and read back, and ways to compare the results. A Canvas draws
 * through its DC into a 32-bit section whose memory At and Image read directly, flushing GDI
 * first. DrawAndPlay uses two of them, one drawn on directly and one filled by playing a recorded
 * metafile, and MeanDifference measures how far two images differ.
 */
#include "tests/unit/gdi/canvas.h"

#include <cstdlib>

namespace orvella::test {

Canvas::Canvas(int width, int height, bool antialias) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // Top-down rows let At find a pixel at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The memory belongs to the bitmap and ends with it.
    m_bits = static_cast<DWORD*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    orvella::gdi::SetAntialiasing(m_dc, antialias);
    Fill(RGB(255, 255, 255));
}

Canvas::~Canvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

DWORD Canvas::At(int x, int y) const {
    GdiFlush();
    DWORD v = m_bits[static_cast<std::size_t>(y) * m_width + x] & 0x00FFFFFF;
    // Stored as blue, green, red bytes; returned as COLORREF.
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

QImage Canvas::Image() const {
    GdiFlush();
    return QImage(reinterpret_cast<const uchar*>(m_bits), m_width, m_height, m_width * 4,
                  QImage::Format_RGB32)
        .copy();
}

void Canvas::Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, m_width, m_height};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
}

// The right and bottom edges are not counted.
int Canvas::Count(COLORREF color, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += At(x, y) == color;
    return n;
}

// Both images are reduced to fit the box, b taking a's scaled size even if its shape differs. The
// result runs from 0 to 255 per channel: a difference of 30 in red alone gives 10.
double MeanDifference(const QImage& a, const QImage& b, int box) {
    QImage x = a.convertToFormat(QImage::Format_RGB32)
                   .scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage y = b.convertToFormat(QImage::Format_RGB32)
                   .scaled(x.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// The callback runs twice and must draw the same each time. If recording or playback fails, played
// stays a null image.
DrawnAndPlayed DrawAndPlay(int size, const std::function<void(HDC)>& draw) {
    DrawnAndPlayed out;
    Canvas direct(size, size);
    draw(direct.dc());
    out.drawn = direct.Image();
    // 1920 x 1080 pixels of the desktop are 508 x 286 mm.
    RECT frame{0, 0, size * 50800 / 1920, size * 28600 / 1080};
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    draw(meta);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    Canvas played(size, size);
    RECT r{0, 0, size, size};
    if (emf && PlayEnhMetaFile(played.dc(), emf, &r))
        out.played = played.Image();
    DeleteEnhMetaFile(emf);
    return out;
}

} // namespace orvella::test
