// Points, sizes and rectangles in window and logical coordinates, usable
// wherever the drawing calls take their plain forms.
#pragma once

#include "platform/gdi/gdi_types.h"

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(LONG x, LONG y) : POINT{x, y} {}
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

struct CSize : SIZE {
    CSize() : SIZE{0, 0} {}
    CSize(LONG cx, LONG cy) : SIZE{cx, cy} {}
    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

// Left and top edges are inside, right and bottom edges outside.
struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    bool operator==(const CRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};
