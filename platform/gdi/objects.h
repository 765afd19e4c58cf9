// Pens, brushes, fonts and palettes: the GDI objects a device context
// selects, and the calls that make, inspect and delete them.
#pragma once

#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/logfont.h"

#include <QImage>
#include <memory>
#include <vector>

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
// Brush styles other than solid and hatched draw as solid in the colour.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// A pattern from a bitmap; a 1-bit one draws in text and background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTA or BITMAP; with a NULL buffer returns the size.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

namespace orvella::gdi {

class Pen : public GdiObject {
  public:
    DWORD ObjectType() const override { return extended ? OBJ_EXTPEN : OBJ_PEN; }
    DWORD style = PS_SOLID; // the whole style word with type, cap and join
    int width = 0;
    COLORREF color = 0;
    bool extended = false;
    UINT brushStyle = BS_SOLID;
    ULONG hatch = 0;
    std::vector<DWORD> dashes;
    DWORD Kind() const { return style & PS_STYLE_MASK; }
    bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

class Brush : public GdiObject {
  public:
    DWORD ObjectType() const override { return OBJ_BRUSH; }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // A pattern as device pixels; a mono pattern holds 0/1 in Format_Mono and
    // takes its colours from the device context when drawn.
    QImage pattern;
    bool monoPattern = false;
    // The packed DIB it was made from, as a metafile records it.
    std::vector<BYTE> packedDib;
    std::size_t dibHeaderBytes = 0;
    UINT usage = 0;
};

class Font : public GdiObject {
  public:
    DWORD ObjectType() const override { return OBJ_FONT; }
    LOGFONTW lf{};
};

class Palette : public GdiObject {
  public:
    DWORD ObjectType() const override { return OBJ_PAL; }
};

std::shared_ptr<Pen> StockPen(int index);
std::shared_ptr<Brush> StockBrush(int index);
std::shared_ptr<Font> StockFont(int index);
std::shared_ptr<Palette> StockPalette();
// The stock index of a stock object, or -1.
int StockIndexOf(const GdiObject* object);

// Adds an object made by a metafile or by the calls above.
template <class H, class T> H AddTyped(std::shared_ptr<T> object) {
    return static_cast<H>(AddObject(std::move(object)));
}
std::shared_ptr<Pen> MakePen(DWORD style, int width, COLORREF color);
std::shared_ptr<Brush> MakeBrush(UINT style, COLORREF color, ULONG hatch);
LOGFONTW WideLogFont(const LOGFONTA& font);
LOGFONTA NarrowLogFont(const LOGFONTW& font);

} // namespace orvella::gdi
