// A memory context on a 32-bit top-down DIB section, for tests that read
// back pixels.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"

#include <QImage>
#include <functional>

namespace orvella::test {

class Canvas {
  public:
    Canvas(int width, int height, bool antialias = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    // A pixel as a COLORREF, row y from the top.
    DWORD At(int x, int y) const;
    // A copy of the pixels as RGB32.
    QImage Image() const;
    void Fill(COLORREF color);
    // Pixels of one colour in a rectangle [left, right) x [top, bottom).
    int Count(COLORREF color, int left, int top, int right, int bottom) const;
    int Count(COLORREF color) const { return Count(color, 0, 0, m_width, m_height); }

  private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// Mean absolute difference of two images (0-255) over all channels after
// both are reduced to fit in box x box pixels.
double MeanDifference(const QImage& a, const QImage& b, int box);

// What draw makes on a size x size canvas and what it records, played back
// on another one. The frame maps one to one for sizes that are multiples of
// 216; playing must succeed.
struct DrawnAndPlayed {
    QImage drawn;
    QImage played;
};
DrawnAndPlayed DrawAndPlay(int size, const std::function<void(HDC)>& draw);

} // namespace orvella::test
