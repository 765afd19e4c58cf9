// Text output and measurement with the selected font.
#pragma once

#include "platform/gdi/gdi_types.h"

#include <string>

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
static_assert(sizeof(TEXTMETRICA) == 56);

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count);
// dx: advances in logical units (pairs of x and y with ETO_PDY); with
// ETO_GLYPH_INDEX the text holds glyph indices of the selected font.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text,
                 UINT count, const INT* dx);
// One string of PolyTextOut, drawn as ExtTextOut(x, y, uiFlags, &rcl, lpstr,
// n, pdx) would draw it.
struct POLYTEXTA {
    int x;
    int y;
    UINT n;
    LPCSTR lpstr;
    UINT uiFlags;
    RECT rcl;
    int* pdx;
};
struct POLYTEXTW {
    int x;
    int y;
    UINT n;
    const WCHAR* lpstr;
    UINT uiFlags;
    RECT rcl;
    int* pdx;
};
// Stops at the first string that fails.
BOOL PolyTextOutA(HDC hdc, const POLYTEXTA* texts, int count);
BOOL PolyTextOutW(HDC hdc, const POLYTEXTW* texts, int count);
// count -1: up to the terminating zero. Returns the text's height.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
int DrawTextW(HDC hdc, const WCHAR* text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
int GetTextFaceA(HDC hdc, int count, LPSTR face);

namespace orvella::gdi {

// Text of the system's ANSI code page as UTF-16.
std::u16string AnsiToWide(const char* text, std::size_t count);

} // namespace orvella::gdi
