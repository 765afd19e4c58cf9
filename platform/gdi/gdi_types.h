// Geometry, colour and transform types of the drawing calls, with the byte
// layouts metafile records use.
#pragma once

#include "platform/base/wintypes.h"

using COLORREF = DWORD;
using FLOAT = float;
using INT = int;
using LPINT = int*;

struct POINT {
    LONG x;
    LONG y;
};
using POINTL = POINT;
using LPPOINT = POINT*;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
using SIZEL = SIZE;
using LPSIZE = SIZE*;

// The right and bottom edges lie outside the area, so the width is right - left.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using RECTL = RECT;
using LPRECT = RECT*;

// A point maps to x * eM11 + y * eM21 + eDx and x * eM12 + y * eM22 + eDy.
struct XFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
};

static_assert(sizeof(POINT) == 8 && sizeof(POINTS) == 4 && sizeof(RECT) == 16);
static_assert(sizeof(XFORM) == 24);

// Red takes the lowest byte: RGB(255, 128, 0) is 0x000080FF. QRgb has blue there.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// RGB leaves the top byte zero, so no colour it makes can equal this.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
